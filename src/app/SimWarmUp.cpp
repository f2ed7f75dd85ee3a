#include "app/SimWarmUp.h"

#include "game/battle/HR_Util.h"
#include "platform/render/FontLibrary.h"

namespace HornRush::App {

void SimWarmUp::Run() {
    // The font configuration is read on a thread of its own while the skeletons are parsed here;
    // asking for the font's path waits for that read, and the thread ends with it.
    Platform::FontLibrary& fonts = Platform::FontLibrary::Instance();
    fonts.StartLoading();
    HR_Util::LoadPackagedBullSkeletons();
    fonts.FontPath();
}

}  // namespace HornRush::App
