/*
 * Serves filtered, sorted views of the avatar catalogue. The three visible views differ only in
 * the predicate they hand to SortedVisible, which starts from the copy AllAvatars returns, so
 * sorting never reorders the catalogue's own list.
 */
#include "game/shell/AvatarManager.h"

#include <algorithm>

#include "framework/util/Util.h"

namespace HornRush {

namespace {

// A plain function pointer, so the lambdas passed in cannot capture anything.
AvatarManager::ItemList SortedVisible(bool (*keep)(const AvatarItem&)) {
    AvatarManager::ItemList all = AvatarManager::AllAvatars();
    // Null entries are dropped here, which lets the sort below dereference each item unchecked.
    AvatarManager::ItemList list = Orlo::Util::FilterList(
        all, [keep](const AvatarManager::ItemPtr& item) { return item && keep(*item); });
    const auto compare = Orlo::Util::GetComparisonAscending<AvatarManager::ItemPtr>(
        [](const AvatarManager::ItemPtr& item) { return item->SortOrder(); });
    // std::sort is not stable: avatars with equal SortOrder may come out in either order.
    std::sort(list.begin(), list.end(),
              [&compare](const AvatarManager::ItemPtr& a, const AvatarManager::ItemPtr& b) {
                  return compare(a, b) < 0;
              });
    return list;
}

}  // namespace

AvatarManager::ItemConverterFunc AvatarManager::ItemConverter() const {
    // Built on the first call and reused by later ones.
    static const ItemConverterFunc converter = ConstructItems();
    return converter;
}

AvatarManager::ItemList AvatarManager::AllAvatars() {
    std::shared_ptr<ItemList> items = Instance()->Items();
    // A catalogue without items gives an empty list.
    return items ? *items : ItemList{};
}

AvatarManager::ItemList AvatarManager::AllVisibleAvatars() {
    return SortedVisible([](const AvatarItem& a) { return a.IsVisible(); });
}

AvatarManager::ItemList AvatarManager::AllVisiblePlayerAvatars() {
    return SortedVisible([](const AvatarItem& a) { return a.IsVisible() && !a.IsAi(); });
}

AvatarManager::ItemList AvatarManager::AllVisibleAIAvatars() {
    return SortedVisible([](const AvatarItem& a) { return a.IsVisible() && a.IsAi(); });
}

}  // namespace HornRush
