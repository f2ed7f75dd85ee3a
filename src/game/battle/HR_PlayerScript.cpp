/*
 * Runs one side of a match: its deck, hand, mana, health bar and crowns. InitAndStart picks the
 * cards, deals the hand and connects whoever plays the side; from then on Update fills the mana
 * and refreshes the slots. A play is priced by CanAfford and carried out by PlaceCardOnLane, which
 * charges the mana, sends the card to the lane and arranges the slot's refill from the next-card
 * slot. Damage enters through ReduceHealthBarBy, which moves the bar, starts the routines that
 * trail and break it, and ends the match at zero health. Deck shuffles and draws share the
 * Gameplay random source, so their order and number matter.
 */
#include "game/battle/HR_PlayerScript.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/util/Util.h"
#include "game/battle/CardManager.h"
#include "game/battle/FieldView.h"
#include "game/battle/HR_CardPlayInput.h"
#include "game/battle/HR_ComputerOpponent.h"
#include "game/battle/HR_DeviceCardPlay.h"
#include "game/battle/HR_InGameManager.h"
#include "game/battle/HR_LaneScript.h"
#include "game/battle/HR_MatchCommands.h"
#include "game/battle/HR_PlayerTutorialScript.h"
#include "game/battle/HR_SlotScript.h"
#include "game/battle/HR_Util.h"
#include "game/battle/MatchRandom.h"
#include "game/shell/AvatarManager.h"
#include "game/shell/MyGameManager.h"
#include "game/shell/PlayerProfile.h"
#include "platform/input/BoxCollider.h"
#include "platform/scene/Node.h"
#include "platform/scene/Time.h"
#include "platform/scene/TweenColor.h"
#include "platform/scene/TweenPosition.h"
#include "platform/scene/TweenScale.h"
#include "platform/scene/TweenValue.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Widget.h"

namespace HornRush {

namespace {

// A side whose health is below this many points (of its full 65) sees its mana bar fill faster...
constexpr float kCatchUpBelowHealth = 33.0f;
// ...by this factor (the bar only: what a card costs is counted on the unscaled time).
constexpr float kCatchUpFillRate = 1.25f;
// After a card is paid for the bar stands still this long, in seconds.
constexpr float kManaPauseAfterPlay = 0.3f;
// The other side's health share at or below which the match gives two crowns and one; the health
// bar breaks its segments at the same shares. The result screen counts with its own bounds.
constexpr float kTwoCrownsHealth = 0.34f;
// Both bounds are inclusive. With 65 full points, 43 left is a share of about 0.66 and gives one
// crown, while 22 left is about 0.338 and gives two.
constexpr float kOneCrownHealth = 0.67f;
// What a broken segment leaves of the bar: just past the segment's edge, so none of it shows.
constexpr float kMiddleBrokenFill = 0.345f;
constexpr float kTopBrokenFill = 0.676f;

// Keys that tie the Invoke calls below to the handlers Awake registers.
constexpr const char* kAvatarBack = "AvatarFlashBack";
constexpr const char* kCrownSound = "CrownCollectSound";
constexpr const char* kHealthArrow = "ShowHealthArrowNow";

// A missing node or one without a sprite is skipped, so scenes may leave these parts unset.
void SetFill(Platform::Node* node, float amount) {
    if (node != nullptr) {
        if (auto* sprite = node->GetComponent<Platform::Sprite>()) {
            sprite->SetFillAmount(amount);
        }
    }
}

void Show(Platform::Node* node, bool show) {
    if (node != nullptr) {
        node->SetActive(show);
    }
}

// An id listed twice gives two entries, which makes that card twice as likely when the deck is
// shuffled and drawn from.
std::vector<std::shared_ptr<Card>> DeckOf(std::initializer_list<const char*> ids) {
    std::vector<std::shared_ptr<Card>> deck;
    for (const char* id : ids) {
        deck.push_back(CardManager::GetCardById(id));
    }
    return deck;
}

// Reads the profile afresh at each call, unlike InTutorial, which keeps its first answer.
bool IsFirstTutorialMatch() {
    return PlayerProfile::isTutorailMode() && PlayerProfile::iTutorailIndex() == 0;
}

bool IsSecondTutorialMatch() {
    return PlayerProfile::isTutorailMode() && PlayerProfile::iTutorailIndex() == 1;
}

// Without a manager the answer is -1, the same value that makes GanratingCardAndFillInSlot shuffle
// the deck.
std::int32_t TutorialSteps() {
    const HR_InGameManager* manager = HR_InGameManager::Instance();
    return manager != nullptr ? manager->iTutorialStapes : -1;
}

// Without a manager the match counts as still running.
bool MatchOver() {
    const HR_InGameManager* manager = HR_InGameManager::Instance();
    return manager != nullptr && manager->isGameOver;
}

}  // namespace

// The first call fixes the answer for this object's life, so a later change of the profile cannot
// switch a side between tutorial and normal rules halfway through.
bool HR_PlayerScript::InTutorial() const {
    if (!inTutorial_) {
        inTutorial_ = PlayerProfile::isTutorailMode();
    }
    return *inTutorial_;
}

// Comparing the two booleans covers both colours: red is at the bottom exactly when Bottom() is
// not Blue.
bool HR_PlayerScript::AtBottom() const {
    return isBlueTeam == (FieldView::Bottom() == MatchSide::Blue);
}

// The side at the bottom keeps its full band; the top one gives it up only when a single player
// watches.
bool HR_PlayerScript::FoldsAway() const {
    return !AtBottom() && FieldView::OnePlayerWatches();
}

HR_LaneScript* HR_PlayerScript::LaneOf(Platform::Node* node) {
    return node != nullptr ? node->GetComponentInParent<HR_LaneScript>() : nullptr;
}

HR_LaneScript* HR_PlayerScript::LaneOfTarget(Platform::Node* node) const {
    // The position in listLanes doubles as the index into knownLanes_, so a node outside the list
    // has no cache entry and is looked up each time.
    const auto own = std::find(listLanes.begin(), listLanes.end(), node);
    if (node == nullptr || own == listLanes.end()) {
        return LaneOf(node);
    }
    // Keeps one entry per target even if listLanes has changed length since the last call.
    knownLanes_.resize(listLanes.size());
    KnownLane& known = knownLanes_[static_cast<std::size_t>(own - listLanes.begin())];
    HR_LaneScript* lane = known.lane.Get();
    // An entry is renewed when another node now stands at this index, or when no live lane is
    // held, which also means a failed lookup is tried again next time.
    if (known.target != node || lane == nullptr) {
        lane = LaneOf(node);
        known.target = node;
        known.lane = lane;
    }
    return lane;
}

void HR_PlayerScript::Awake() {
    // The handlers must be registered before anything invokes them by key, hence at Awake rather
    // than at match start.
    RegisterInvokable(kAvatarBack, [this] {
        if (m_PlayerIcon != nullptr) {
            Platform::TweenColor::Begin(*m_PlayerIcon, 0.3f, Platform::Color::White()).curve =
                Platform::TweenCurve::EaseOut;
        }
    });
    RegisterInvokable(kCrownSound, [] { MyGameManager::Play(&MyGameManager::Crown_Collect); });
    RegisterInvokable(kHealthArrow, [this] { Show(m_TutorialArrow, true); });
    // The first lesson's opponent falls to a single bull.
    if (!isBlueTeam && IsFirstTutorialMatch()) {
        // Maximum and current health change together so the bar's share still starts at 1. Five
        // points lie below the catch-up bound of 33, but UpdateManaBar leaves tutorial matches out
        // of that rule.
        fMaxHeath = 5.0f;
        fCurrentHeath = 5.0f;
    }
    // The round state already tells how the top band is laid out; set it now, so the frames
    // before the match starts never show the two-player band turned round at the top.
    if (FoldsAway()) {
        ApplyTopLayout();
    }
}

// ---- start ---------------------------------------------------------------------------------------

void HR_PlayerScript::InitAndStart() {
    // The order below matters: the deck must be chosen before the hand is dealt from it, and the
    // hand must be dealt before the computer's turns are started.
    if (isAI) {
        // The computer plays through the same handlers but never by touch.
        for (Platform::Node* target : listLanes) {
            if (auto* collider =
                    target != nullptr ? target->GetComponent<Platform::BoxCollider>() : nullptr) {
                collider->SetEnabled(false);
            }
        }
    }

    HR_InGameManager* manager = HR_InGameManager::Instance();
    if (!InTutorial()) {
        // Outside the tutorial the side draws from all cards; its own list is reshuffled at every
        // draw.
        cards = *CardManager::AllCards();
        if (manager != nullptr) {
            manager->isLockLane = false;
        }
    } else if (IsFirstTutorialMatch()) {
        // Three cards, each twice. SetNextCard reshuffles this deck and takes the front, so the
        // next card may equal one already in the hand.
        cards = DeckOf({"CDID_1", "CDID_2", "CDID_3", "CDID_1", "CDID_2", "CDID_3"});
    } else {
        // The order is part of the lesson: SetNextCard deals the entry at index iTutorialStapes,
        // so step 3 gives CDID_4 and step 4 gives CDID_6.
        cards = DeckOf({"CDID_1", "CDID_2", "CDID_3", "CDID_4", "CDID_6", "CDID_1"});
    }

    // The factor that turns a card's mana into units of fCurrentFillMana. If fSlotMana and
    // fTimeToFillFullMana were both 10 it would be 1, and a card of 4 mana would take 4 units. A
    // fill time of zero gives 0 instead of a division by zero.
    fOneManaFullTime = fTimeToFillFullMana != 0.0f ? fSlotMana / fTimeToFillFullMana : 0.0f;
    if (manaBar != nullptr) {
        manaBar->SetValue(0.0f);
    }

    GanratingCardAndFillInSlot();
    SetNameAndAvatar();

    // A side played from elsewhere (a replay, a remote player) takes no touches and no computer
    // turns here: its plays arrive as commands.
    const HR_MatchCommands* commands = HR_MatchCommands::Instance();
    // A scene without the command component has no outside source, so the side counts as played
    // here.
    const bool playedHere = commands == nullptr || !commands->PlayedElsewhere(*this);
    // card play input: a human side's hand slots and lane targets reach the tap and drag handlers.
    if (!isAI && playedHere) {
        HR_CardPlayInput::ConnectHumanSide(*this);
        HR_DeviceCardPlay::Attach(*this);
    }
    // computer turns: the tutorial's computer starts after 1 s, the computer opponent after 4 s.
    if (isAI && playedHere && InTutorial()) {
        // The tutorial's computer may have either colour; outside the tutorial only a red computer
        // side in AI mode, and not in a live match, gets turns.
        HR_ComputerOpponent::StartTurns(*this, 1.0f);
    } else if (isAI && playedHere && !isBlueTeam && PlayerProfile::isAIMode && !PlayerProfile::isLiveMode) {
        HR_ComputerOpponent::StartTurns(*this, 4.0f);
    }

    if (lbl_HealthCount != nullptr) {
        lbl_HealthCount->SetText(std::to_string(static_cast<int>(HealthValue() * 100.0f)) + "%");
    }
}

// The name and face are first chosen by mode, then replaced by the replay's or by the announced
// ones, so the later blocks must stay after this chain.
void HR_PlayerScript::SetNameAndAvatar() {
    const bool tutorial = InTutorial();
    const bool twoPlayers = !PlayerProfile::isAIMode && !PlayerProfile::isLiveMode;
    std::string name;
    if (tutorial && isAI) {
        name = HR_Util::RandomNickname();
        SetRandomAvatar();
    } else if (tutorial && IsFirstTutorialMatch()) {
        name = "Player 1";
        SetRandomAvatar();
    } else if (tutorial) {
        name = PlayerProfile::PlayerName();
        SetAvatar(PlayerProfile::AvatarImageName());
    } else if (!twoPlayers && AtBottom()) {
        name = PlayerProfile::PlayerName();
        SetAvatar(PlayerProfile::AvatarImageName());
    } else if (!twoPlayers) {
        // The versus screen names the opponent; without one the side still gets a name and face.
        name = PlayerProfile::OppPlayerName.value_or(HR_Util::RandomNickname());
        if (PlayerProfile::OppAvatarImageName) {
            SetAvatar(*PlayerProfile::OppAvatarImageName);
        } else {
            SetRandomAvatar();
        }
    } else {
        name = isBlueTeam ? "Player 1" : "Player 2";
        SetRandomAvatar();
    }
    // A replay shows the names and faces the match was played with.
    if (const HR_MatchCommands* commands = HR_MatchCommands::Instance();
        commands != nullptr && commands->IsReplay()) {
        const Replay& replay = *commands->Setup().replay;
        const Replay::Side& look = isBlueTeam ? replay.blue : replay.red;
        name = look.name;
        SetAvatar(look.avatar);
    } else if (commands != nullptr) {
        // A live opponent (and this player) as the pairing announced them.
        if (const auto& face = commands->Setup().faces[isBlueTeam ? 0 : 1]) {
            name = face->name;
            SetAvatar(face->avatar);
        }
    }
    if (lbl_PlayerName != nullptr) {
        lbl_PlayerName->SetText(name);
    }
    if (FoldsAway()) {
        ApplyTopLayout();
    }
}

void HR_PlayerScript::ApplyTopLayout() {
    // Sets fixed scales and a fixed height rather than flipping the present ones. Awake and
    // SetNameAndAvatar can therefore both run it without the second call turning the band back.
    for (Platform::Node* hidden : {m_ManaBg, m_NextCardSlot, m_DeckCards}) {
        if (hidden != nullptr) {
            hidden->SetLocalScale(Platform::Vec3::Zero());
        }
    }
    if (m_Opp_Container != nullptr) {
        Platform::Vec3 p = m_Opp_Container->LocalPosition();
        p.y = -320.0f;
        m_Opp_Container->SetLocalPosition(p);
    }
    // A negative x scale mirrors the whole side, children included.
    GetNode()->SetLocalScale({-1.0f, 1.0f, 1.0f});
    // Mirrored once more, so their text reads normally.
    for (Platform::Label* label : {lbl_HealthCount, lbl_CrownCount}) {
        if (label != nullptr) {
            label->GetNode()->SetLocalScale({-1.0f, 1.0f, 1.0f});
        }
    }
    if (lbl_PlayerName != nullptr) {
        lbl_PlayerName->GetNode()->SetLocalScale({-1.0f, 1.0f, 1.0f});
        if (IsFirstTutorialMatch()) {
            lbl_PlayerName->GetNode()->SetActive(false);
        }
    }
}

void HR_PlayerScript::SetRandomAvatar() {
    const auto avatars = AvatarManager::AllVisiblePlayerAvatars();
    if (avatars.empty()) {
        return;
    }
    // Faces draw from the Cosmetic source, so picking one takes no number from the Gameplay source
    // that shuffles the decks.
    const int index = MatchRandom::Cosmetic().Next(static_cast<int>(avatars.size()));
    SetAvatar(avatars[static_cast<std::size_t>(index)]->Image().value_or(""));
}

void HR_PlayerScript::SetAvatar(const std::string& image) {
    if (m_PlayerIcon == nullptr) {
        return;
    }
    if (auto* sprite = m_PlayerIcon->GetComponent<Platform::Sprite>()) {
        sprite->SetSpriteName(image);
        HR_Util::SetObjectBySizeHeight(100, m_PlayerIcon);
    }
}

// ---- deck, hand and next card ------------------------------------------------------------------

void HR_PlayerScript::GanratingCardAndFillInSlot() {
    // Any other step value belongs to a scripted lesson, whose deck must keep its written order.
    if (TutorialSteps() == -1) {
        cards = Orlo::Util::Shuffle(cards, MatchRandom::Gameplay());
    }
    // Stops at the shorter of the two lists, so a small deck leaves the last slots untouched.
    for (std::size_t i = 0; i < listSlots.size() && i < cards.size(); ++i) {
        if (listSlots[i] != nullptr) {
            listSlots[i]->SetSlot(cards[i], isBlueTeam);
        }
    }
    // Comes after the hand is filled, because the normal draw leaves out the cards the slots hold.
    SetNextCard();
}

void HR_PlayerScript::SetNextCard() {
    std::shared_ptr<Card> next;
    if (!InTutorial()) {
        next = GeneratingNextcardBaseOnLogic();
    } else if (IsFirstTutorialMatch()) {
        cards = Orlo::Util::Shuffle(cards, MatchRandom::Gameplay());
        next = cards.empty() ? nullptr : cards.front();
    } else {
        const std::int32_t step = TutorialSteps();
        // Once the steps run past the scripted deck, for example step 6 of six cards, or while the
        // step is negative, the normal draw takes over.
        next = step >= 0 && static_cast<std::size_t>(step) < cards.size()
                   ? cards[static_cast<std::size_t>(step)]
                   : GeneratingNextcardBaseOnLogic();
    }
    if (m_NextCardSlotScript != nullptr) {
        m_NextCardSlotScript->SetSlot(next, isBlueTeam);
        // Set again with each new next card. When it runs, it serves the slots that
        // PlaceCardOnLane has queued.
        m_NextCardSlotScript->SetCallBack([this](bool value) { SetNextCardInSlot(value); });
    }
}

void HR_PlayerScript::SetNextCardInSlot(bool /*bValues*/) {
    // With no slot waiting the next card stays where it is, and PlaceCardOnLane can later use it
    // directly.
    if (listNextSlotShouldBeFill.empty() || m_NextCardSlotScript == nullptr) {
        return;
    }
    // The slot emptied first is filled first, one slot per call.
    HR_SlotScript* slot = listNextSlotShouldBeFill.front();
    listNextSlotShouldBeFill.erase(listNextSlotShouldBeFill.begin());
    if (slot != nullptr) {
        slot->SetSlot(m_NextCardSlotScript->card, isBlueTeam);
    }
    // Drawn only after the slot has taken its card, so the card just dealt counts as part of the
    // hand.
    SetNextCard();
}

std::shared_ptr<Card> HR_PlayerScript::GeneratingNextcardBaseOnLogic() {
    // Each draw takes numbers from the Gameplay source twice, here and for the pick below. Adding,
    // dropping or moving one would change every later draw from the same seed.
    cards = Orlo::Util::Shuffle(cards, MatchRandom::Gameplay());
    if (cards.empty()) {
        return nullptr;
    }
    std::vector<std::string> ids;
    ids.reserve(cards.size());
    for (const auto& card : cards) {
        ids.push_back(card ? card->CardId().value_or("") : std::string());
    }
    // An emptied slot still counts with the card it last held.
    for (const HR_SlotScript* slot : listSlots) {
        if (slot == nullptr || !slot->card) {
            continue;
        }
        auto it = std::find(ids.begin(), ids.end(), slot->card->CardId().value_or(""));
        if (it != ids.end()) {
            // Removes one entry per held card, not every copy: with CDID_1 twice in the deck and
            // once in the hand, the second copy can still be drawn.
            ids.erase(it);
        }
    }
    if (ids.empty()) {
        // The hand covers the whole deck, so a repeat is allowed: the front of the freshly
        // shuffled deck.
        return cards.front();
    }
    const int pick = MatchRandom::Gameplay().Next(static_cast<int>(ids.size()));
    return CardManager::GetCardById(ids[static_cast<std::size_t>(pick)]);
}

void HR_PlayerScript::FillThatSlotByNextCard(HR_SlotScript* slotScript) {
    StartRoutine(FillSlotLater(slotScript));
}

Platform::Routine HR_PlayerScript::FillSlotLater(HR_SlotScript* slot) {
    // The next card is read after the wait, so the slot gets whatever the next-card slot shows
    // then, not what it showed when the card was played.
    co_await Platform::WaitForSeconds{1.0f};
    if (slot != nullptr && m_NextCardSlotScript != nullptr) {
        slot->SetSlot(m_NextCardSlotScript->card, isBlueTeam);
    }
    SetNextCard();
}

// ---- mana --------------------------------------------------------------------------------------

void HR_PlayerScript::Update(float dt) {
    FillMana(dt);
    // The slots show what this frame made of the mana, as they did when each ran its own frame
    // right after this one.
    for (HR_SlotScript* slot : listSlots) {
        if (slot != nullptr) {
            slot->ShowMana(fCurrentMana);
        }
    }
    if (m_NextCardSlotScript != nullptr) {
        // Runs outside FillMana's checks, so the countdown goes on while the mana stands still
        // after a play.
        m_NextCardSlotScript->CountDown(dt);
    }
}

void HR_PlayerScript::FillMana(float dt) {
    if (!isUpdateUI || MatchOver()) {
        return;
    }
    // Keeps falling below zero while no card is played, which does no harm because PlaceCardOnLane
    // overwrites it. A pause of 0.3 s lasts about 18 frames at 60 per second.
    fManaFillStopeBy -= dt;
    if (fManaFillStopeBy > 0.0f) {
        return;
    }
    UpdateManaBar();
}

void HR_PlayerScript::UpdateManaBar() {
    // A full account takes no more time, so waiting longer saves up nothing beyond the last
    // frame's overshoot.
    if (fCurrentFillMana >= fTimeToFillFullMana) {
        return;
    }
    fCurrentFillMana += Platform::Time::DeltaTime();
    float value = fTimeToFillFullMana != 0.0f ? fCurrentFillMana / fTimeToFillFullMana : 0.0f;
    // A side close to losing sees its bar fill faster (its account does not).
    if (fCurrentHeath < kCatchUpBelowHealth && !InTutorial()) {
        // With a fill time of 10 and 4 units gathered, the share 0.4 becomes 0.5: the bar shows 5
        // mana while CanAfford still counts 4.
        value *= kCatchUpFillRate;
    }
    float shown = std::clamp(value, 0.0f, 1.0f);
    if (manaBar != nullptr) {
        manaBar->SetValue(value);
        // Read back from the bar, so fCurrentMana and the number follow what the bar really holds.
        shown = manaBar->Value();
    }
    fCurrentMana = shown * fTimeToFillFullMana;
    if (lbl_ManaCount != nullptr) {
        // The cast drops the fraction, so 4.9 mana reads 4 and a point appears only once it is
        // complete.
        lbl_ManaCount->SetNumber(static_cast<long long>(fCurrentMana));
    }
}

bool HR_PlayerScript::CanAfford(const HR_SlotScript& slot) const {
    // Compares against the unscaled account, not fCurrentMana, so the catch-up rate never makes a
    // card affordable earlier.
    return fCurrentFillMana >= slot.fRequredMana * fOneManaFullTime;
}

void HR_PlayerScript::PlaceCardOnLane(HR_SlotScript* slotScript, HR_LaneScript* lane) {
    // The price is not checked here. The caller must have asked CanAfford first, or the account
    // goes below zero.
    if (slotScript == nullptr || lane == nullptr) {
        return;
    }
    ++cardsPlaced_;
    if (PlayerProfile::isAIMode && !isAI) {
        // Remembers the lane the human last used against the computer.
        PlayerProfile::goPlayerLastLane = lane->GetNode();
    }
    fCurrentFillMana -= slotScript->fRequredMana * fOneManaFullTime;
    // Redraws the bar at once, since FillMana will leave it alone during the pause set next.
    UpdateManaBar();
    fManaFillStopeBy = kManaPauseAfterPlay;
    // The second lesson's next cards follow the placements of the local player.
    if (isBlueTeam && IsSecondTutorialMatch()) {
        if (HR_InGameManager* manager = HR_InGameManager::Instance()) {
            // Must advance before the refill below, because SetNextCard uses the step to choose
            // the card that follows.
            manager->iTutorialStapes += 1;
        }
    }
    if (isBlueTeam) {
        HR_PlayerTutorialScript::CardPlaced(*this, *slotScript);
    }
    lane->AddBullInLane(slotScript->card, isBlueTeam);
    // If the next card's countdown is over, the slot is refilled directly after a second.
    // Otherwise it joins the queue and waits for the next-card slot's callback.
    if (m_NextCardSlotScript != nullptr && m_NextCardSlotScript->fNextCardsVisiableTime <= 0.0f) {
        slotScript->SetEmpty();
        FillThatSlotByNextCard(slotScript);
    } else {
        listNextSlotShouldBeFill.push_back(slotScript);
        slotScript->SetEmpty();
    }
}

void HR_PlayerScript::UpdateLaneColliderSize(float delay) {
    StartRoutine(LaneColliderRoutine(delay));
}

Platform::Routine HR_PlayerScript::LaneColliderRoutine(float delay) {
    co_await Platform::WaitForSeconds{delay};
    // Checked after the delay, so the mode in force at that moment decides.
    if (!isBlueTeam || !PlayerProfile::isAIMode) {
        co_return;
    }
    // Against the computer the player's lane targets reach further up the field.
    for (Platform::Node* target : listLanes) {
        auto* collider = target != nullptr ? target->GetComponent<Platform::BoxCollider>() : nullptr;
        auto* widget = target != nullptr ? target->GetComponent<Platform::Widget>() : nullptr;
        if (collider == nullptr || widget == nullptr) {
            continue;
        }
        // Automatic sizing goes off before the size is set by hand. For a widget 100 high the box
        // is centred at 50 and 200 high, so it spans -50 to 150.
        collider->SetAutoResize(false);
        collider->SetCenter({0.0f, std::floor(widget->Height() / 2.0f)});
        collider->SetSize({widget->Width(), 2.0f * widget->Height()});
    }
}

// ---- health and crowns ---------------------------------------------------------------------------

float HR_PlayerScript::HealthValue() const {
    // The bar's value wins over the health fields, so callers that have just changed fCurrentHeath
    // must set the bar before asking.
    if (healthBar != nullptr) {
        return healthBar->Value();
    }
    return fMaxHeath > 0.0f ? std::clamp(fCurrentHeath / fMaxHeath, 0.0f, 1.0f) : 0.0f;
}

void HR_PlayerScript::ReduceHealthBarBy(float fDecHealthValue) {
    HR_InGameManager* manager = HR_InGameManager::Instance();
    if (manager == nullptr || manager->isGameOver) {
        return;
    }
    MyGameManager::Play(&MyGameManager::HealthyDemageSound);
    // Clamped to exactly zero, which is what makes the equality tests below reliable.
    fCurrentHeath = std::max(0.0f, fCurrentHeath - fDecHealthValue);
    if (fCurrentHeath == 0.0f) {
        // Set at once, so a second hit in this frame is ignored.
        manager->isGameOver = true;
    }
    const float value = fMaxHeath > 0.0f ? fCurrentHeath / fMaxHeath : 0.0f;
    if (healthBar != nullptr) {
        healthBar->SetValue(value);
    }
    if (lbl_HealthCount != nullptr) {
        // Rounded up, so a side that is still alive never reads 0%: 1 of 65 points is about 1.5
        // and shows 2%.
        lbl_HealthCount->SetText(std::to_string(static_cast<int>(std::ceil(HealthValue() * 100.0f))) + "%");
    }
    FlashAvatar();
    UpdateLevelProgressionBar(HealthValue());

    if (fCurrentHeath == 0.0f) {
        manager->GameOverScreen(isBlueTeam, false);
        float d = 0.0f;
        for (Platform::Node* target : listLanes) {
            if (HR_LaneScript* lane = LaneOf(target)) {
                // Lanes start their death animation 0.15 s apart: 0, 0.15, 0.3 and so on. A target
                // without a lane still uses up its turn.
                lane->PlayDeathAnim(isBlueTeam, d);
            }
            d += 0.15f;
        }
        // The white bar's routine ends in the same sequence, but only after its own 0.3 s wait.
        // This one gets there first and sets the flags, so the later run finds nothing left to
        // break.
        StartRoutine(BreakSequence());
    }
}

void HR_PlayerScript::FlashAvatar() {
    if (m_PlayerIcon == nullptr) {
        return;
    }
    Platform::TweenColor::Begin(*m_PlayerIcon, 0.3f, {1.0f, 0.3f, 0.3f, 1.0f}).curve =
        Platform::TweenCurve::EaseIn;
    // Drops a return still pending from an earlier hit, so under quick hits the icon turns white
    // again only 0.4 s after the last one.
    CancelInvoke(kAvatarBack);
    Invoke(kAvatarBack, 0.4f);
    if (auto* shake = m_PlayerIcon->GetComponent<Platform::TweenPosition>()) {
        shake->ResetToBeginning();
        shake->PlayForward();
    }
}

void HR_PlayerScript::UpdateLevelProgressionBar(float fMoveTo) {
    fNextFillValue = fMoveTo;
    if (spr_HealthWhiteFiller != nullptr) {
        if (auto* sprite = spr_HealthWhiteFiller->GetComponent<Platform::Sprite>()) {
            // Starts from the fill now on screen, so a hit during an earlier slide carries on from
            // there without a jump.
            fCurrFillValue = sprite->FillAmount();
        }
    }
    if (whiteBar_) {
        // Only one routine may run at a time, as both would write the same fill fields.
        StopRoutine(whiteBar_);
    }
    whiteBar_ = StartRoutine(WhiteBarRoutine());
}

Platform::Routine HR_PlayerScript::WhiteBarRoutine() {
    co_await Platform::WaitForSeconds{0.3f};
    while (true) {
        if (fCurrFillValue > fNextFillValue) {
            // Each step closes 80 percent of the gap. From 1.0 towards 0.5 the fill goes 0.6,
            // 0.52, 0.504, with 0.05 s between steps.
            fCurrFillValue -= 0.8f * (fCurrFillValue - fNextFillValue);
        } else {
            // Reached when the fill is already at or below the target; the step down makes the
            // test below fail, and the fill is then set to the target exactly.
            fCurrFillValue -= 0.007f;
        }
        if (fCurrFillValue > fNextFillValue) {
            SetFill(spr_HealthWhiteFiller, fCurrFillValue);
            co_await Platform::WaitForSeconds{0.05f};
            continue;
        }
        fCurrFillValue = fNextFillValue;
        SetFill(spr_HealthWhiteFiller, fCurrFillValue);
        break;
    }
    // Cleared before the break effects start, so a new hit no longer finds this routine to stop
    // and cannot cut them off with effects left showing.
    whiteBar_ = {};
    co_await BreakSequence();
}

Platform::Routine HR_PlayerScript::BreakSequence() {
    co_await Platform::WaitForSeconds{0.1f};
    const float v = HealthValue();
    auto effect = [this](int i) { return HealthDestroyAnim[static_cast<std::size_t>(i)]; };
    // Each break happens once, guarded by its flag. A hit that skips a stage also shows the
    // effects of the segments it jumped over: from 0.9 straight to 0.2 breaks the top and middle
    // together.
    if (v <= 0.0f && !isShow3DestroyAnim) {
        SetFill(sprt_Health, 0.0f);
        SetFill(sprt_HealtShine, 0.0f);
        Show(effect(0), true);
        if (!isShow2DestroyAnim) {
            Show(effect(1), true);
        }
        if (!isShow1DestroyAnim) {
            Show(effect(2), true);
        }
        // Set before the wait, so another sequence that runs during these 0.3 s does not repeat
        // the effects.
        isShow1DestroyAnim = isShow2DestroyAnim = isShow3DestroyAnim = true;
        co_await Platform::WaitForSeconds{0.3f};
        Show(effect(0), false);
        Show(effect(1), false);
        Show(effect(2), false);
    } else if (v > 0.0f && v <= kTwoCrownsHealth && !isShow2DestroyAnim) {
        SetFill(sprt_Health, kMiddleBrokenFill);
        SetFill(sprt_HealtShine, kMiddleBrokenFill);
        Show(effect(1), true);
        if (!isShow1DestroyAnim) {
            Show(effect(2), true);
        }
        isShow1DestroyAnim = isShow2DestroyAnim = true;
        co_await Platform::WaitForSeconds{0.3f};
        Show(effect(1), false);
        Show(effect(2), false);
    } else if (v > kTwoCrownsHealth && v <= kOneCrownHealth && !isShow1DestroyAnim) {
        SetFill(sprt_Health, kTopBrokenFill);
        SetFill(sprt_HealtShine, kTopBrokenFill);
        Show(effect(2), true);
        isShow1DestroyAnim = true;
        co_await Platform::WaitForSeconds{0.3f};
        Show(effect(2), false);
    }
}

void HR_PlayerScript::UpdateCrown(float fOtherPlayerHealth) {
    HR_InGameManager* manager = HR_InGameManager::Instance();
    if (manager == nullptr) {
        return;
    }
    // A share above 0.67 matches no case and keeps the present count.
    std::int32_t crowns = iCrownCollectCount;
    if (fOtherPlayerHealth <= 0.0f) {
        crowns = 3;
    } else if (fOtherPlayerHealth <= kTwoCrownsHealth) {
        crowns = 2;
    } else if (fOtherPlayerHealth <= kOneCrownHealth) {
        crowns = 1;
    }
    if (crowns == iCrownCollectCount) {
        return;
    }
    // Only the crowns newly taken fly.
    const auto& otherCrowns = isBlueTeam ? manager->listRedPlayerCrown : manager->listBluePlayerCrown;
    // Walks from the first crown each time and relies on the parent test to pass over those
    // already collected. Going from one to two, crown 0 already hangs under the label and only
    // crown 1 flies.
    for (std::int32_t i = 0; i < crowns && static_cast<std::size_t>(i) < otherCrowns.size(); ++i) {
        if (Platform::Node* crown = otherCrowns[static_cast<std::size_t>(i)];
            crown != nullptr && crown->Parent() != nullptr &&
            (lbl_CrownCount == nullptr || crown->Parent() != lbl_CrownCount->GetNode())) {
            StartRoutine(FlyCrown(crown, crowns));
        }
    }
    iCrownCollectCount = crowns;
    Invoke(kCrownSound, 0.7f);
}

Platform::Routine HR_PlayerScript::FlyCrown(Platform::Node* crown, std::int32_t newCount) {
    co_await Platform::NextFrame{};
    if (crown == nullptr || lbl_CrownCount == nullptr) {
        co_return;
    }
    // Becomes empty if the node is destroyed during a wait, so it is tested after each of the
    // waits below before the crown is touched.
    Platform::Ref<Platform::Node> ref = crown;
    // The label becomes the parent first, because the flight's target position is relative to it
    // and UpdateCrown recognises a collected crown by this parent.
    crown->SetParent(lbl_CrownCount->GetNode(), true);
    crown->SetLocalScale(1.0f);
    Platform::TweenScale::Begin(*crown, 0.3f, {2.0f, 2.0f, 2.0f});
    Platform::TweenPosition::Begin(*crown, 0.8f, {-9.0f, 50.0f, 1.0f}).curve = Platform::TweenCurve::EaseIn;
    co_await Platform::WaitForSeconds{0.5f};
    if (!ref) {
        co_return;
    }
    Platform::TweenScale::Begin(*crown, 0.3f, {2.5f, 2.5f, 2.5f});
    co_await Platform::WaitForSeconds{0.3f};
    if (!ref) {
        co_return;
    }
    // The two waits add up to the 0.8 s of the flight, so the crown shrinks away on arrival.
    Platform::TweenScale::Begin(*crown, 0.3f, Platform::Vec3::Zero());
    Platform::Label* label = lbl_CrownCount;
    // Counts up from the number on the label; text that is not a number reads as 0. Crowns that
    // fly together all count to the same final value, so none adds to another.
    const float from = static_cast<float>(std::atoi(label->Text().c_str()));
    Platform::TweenValue::Begin(
        *label->GetNode(), 0.5f, from, static_cast<float>(newCount),
        [label](float v) { label->SetText(std::to_string(static_cast<int>(std::lround(v)))); });
}

void HR_PlayerScript::ShowHealthOuterBg() {
    // Showing or hiding the frame also takes the arrow down; it comes back only through
    // ShowHealthArrow.
    Show(m_HealthOuterBg, true);
    Show(m_TutorialArrow, false);
}

void HR_PlayerScript::HideHealthOuterBg() {
    Show(m_HealthOuterBg, false);
    Show(m_TutorialArrow, false);
}

void HR_PlayerScript::ShowHealthArrow() {
    // The arrow appears a second later, through the handler registered in Awake.
    Invoke(kHealthArrow, 1.0f);
}

}  // namespace HornRush
