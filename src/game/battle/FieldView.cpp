/*
 * Works out which team sits at the bottom of this screen and, from that, who reads a text and how
 * it has to be scaled. It keeps no state of its own: the match setup and the player's mode are
 * asked again on each call.
 */
#include "game/battle/FieldView.h"

#include "game/battle/HR_MatchCommands.h"
#include "game/shell/PlayerProfile.h"

namespace HornRush {

MatchSide FieldView::Bottom() {
    const HR_MatchCommands* commands = HR_MatchCommands::Instance();
    // While the match scene is being built its setup is still the next match's.
    return commands != nullptr ? commands->Setup().bottom : HR_MatchCommands::NextMatch().bottom;
}

MatchSide FieldView::Top() {
    return Bottom() == MatchSide::Blue ? MatchSide::Red : MatchSide::Blue;
}

bool FieldView::OnePlayerWatches() {
    return PlayerProfile::isTutorailMode() || PlayerProfile::isAIMode || PlayerProfile::isLiveMode;
}

MatchSide FieldView::ReaderAt(MatchSide end) {
    return OnePlayerWatches() ? Bottom() : end;
}

Platform::Vec3 FieldView::FacingScale(MatchSide reader) {
    // Negating both axes is a half turn; negating only one would mirror the letters.
    return reader == MatchSide::Blue ? Platform::Vec3{1.0f, 1.0f, 1.0f} : Platform::Vec3{-1.0f, -1.0f, 1.0f};
}

}  // namespace HornRush
