#pragma once

#include "game/battle/MatchCommand.h"
#include "platform/scene/Math.h"

namespace HornRush {

// How this device looks at the field. The player of the side at the bottom sees their own band
// there; when that is red, the field is drawn turned round (half a turn), so red's end of every
// lane is at the bottom. A text drawn in the field faces the player who reads it: in the field's
// own frame blue reads from the lanes' low end, red from their high end.
class FieldView {
public:
    FieldView() = delete;

    // The side seen at the bottom in the current match (or the one about to load).
    static MatchSide Bottom();
    static MatchSide Top();
    static bool Turned() { return Bottom() == MatchSide::Red; }
    // Only the player at the bottom watches this screen (the computer, the tutorial's opponent or
    // a distant player holds the top): the top band folds its hand away and every text in the
    // field faces the bottom. False when a second person plays the top side on this device.
    static bool OnePlayerWatches();
    // Who reads a text placed at this side's end of a lane.
    static MatchSide ReaderAt(MatchSide end);
    // The scale, in the field's frame, that turns a text to its reader.
    static Platform::Vec3 FacingScale(MatchSide reader);
};

}  // namespace HornRush
