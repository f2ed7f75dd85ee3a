/*
 * Checks the text forms used to find an opponent for live play: versions, hex tokens, room codes,
 * player names, seek requests, cancels and pairing replies. Messages are encoded and decoded
 * again, and their fields compared. Then Tampered changes one part of a valid message, so that a
 * refusal by Decode can be put down to that change alone. Player and Request supply the valid
 * values to start from.
 */
#include "game/live/LiveText.h"
#include "game/live/PairingReply.h"
#include "game/live/SeekRequest.h"
#include "platform/crypto/Ed25519Key.h"

#include <gtest/gtest.h>

using namespace HornRush::Live;

namespace {

// Generates a new key pair on each call and keeps only the public half, which is enough because
// nothing here signs.
LivePlayer Player(std::string name = "Moo Rider", int avatar = 2) {
    return LivePlayer{std::move(name), avatar, Platform::Crypto::Ed25519Key::Generate()->PublicKey()};
}

// Only a JoinRoom request carries a room code. The ticket is new on each call, so a test that
// compares tickets has to hold on to the request it encoded.
SeekRequest Request(SeekMode mode = SeekMode::Quick) {
    SeekRequest request;
    request.version = "1.300";
    request.mode = mode;
    request.code = mode == SeekMode::JoinRoom ? "AB23CD" : "";
    request.ticket = LiveText::RandomHex(16);
    request.player = Player();
    return request;
}

// Replaces the first occurrence of `from` in the request's wire form.
std::string Tampered(const std::string& wire, const std::string& from, const std::string& to) {
    std::string out = wire;
    const auto at = out.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? out : out.replace(at, from.size(), to);
}

}  // namespace

TEST(LiveText, TokensHaveExactlyTheirForm) {
    EXPECT_TRUE(LiveText::IsVersion("1.300"));
    EXPECT_TRUE(LiveText::IsVersion("2"));
    // The version becomes part of the waiting key, as in "quick.1.300", where an empty part or a
    // stray character would change the form of the key.
    for (const char* bad : {"", ".1", "1.", "1..3", "1.3a", "1.2.3.4.5.6.7.8.9", "1 3", "*"}) {
        EXPECT_FALSE(LiveText::IsVersion(bad)) << bad;
    }
    const std::string hex = LiveText::RandomHex(16);
    // The argument counts characters, not bytes: RandomHex(16) passes as 16 digits and fails as
    // 15.
    EXPECT_TRUE(LiveText::IsHex(hex, 16)) << hex;
    EXPECT_NE(hex, LiveText::RandomHex(16));
    EXPECT_FALSE(LiveText::IsHex(hex, 15));
    EXPECT_FALSE(LiveText::IsHex("0123456789ABCDEF", 16)) << "upper case is another form";
    EXPECT_FALSE(LiveText::IsHex("0123456789abcde>", 16));

    for (int i = 0; i < 50; ++i) {
        const std::string code = LiveText::RandomRoomCode();
        EXPECT_TRUE(LiveText::IsRoomCode(code)) << code;
        EXPECT_EQ(code.find_first_of("01OIL"), std::string::npos) << code;
    }
    struct Case {
        const char* typed;
        const char* code;
    };
    // Spaces and dashes are dropped and letters raised, so "ab2 3cd" becomes "AB23CD". Other
    // characters are not dropped: the dot in "AB.3CD" and the 0 in "AB23C0" make the whole code
    // invalid, which is reported as an empty string.
    for (const Case& c : {Case{"ab2 3cd", "AB23CD"}, Case{"AB-23-CD", "AB23CD"}, Case{"AB23C", ""},
                          Case{"AB23CDE", ""}, Case{"AB23C0", ""}, Case{"AB.3CD", ""}, Case{"", ""}}) {
        EXPECT_EQ(LiveText::NormaliseRoomCode(c.typed), c.code) << c.typed;
    }
}

TEST(LivePlayer, NamesAndAvatarsPassThePickersRules) {
    struct Case {
        // A std::string can hold the zero byte of the "Nul" case. Built from a plain char pointer,
        // that name would end at the zero, leave the three letters "Nul" and be long enough to
        // pass.
        std::string name;
        bool ok;
    };
    const Case cases[] = {
        {"Bob", true},
        {"Sixteen chars ok", true},
        {"Seventeen chars!!", false},
        {"Al", false},
        {"Zoë Bø", true},
        {"Tab\there", false},
        {"Line\nbreak", false},
        {std::string("Nul\0x", 5), false},
        {"C1 \xC2\x85 x", false},
        {"Bad \xFF utf", false},
        {"Overlong \xC0\xAF", false},
    };
    // The cases fix the length at 3 to 16 characters: "Bob" and the 16-character name pass, "Al"
    // and the 17-character one do not. The bytes C2 85 are valid UTF-8 for the control character
    // U+0085, while C0 AF is an overlong form that UTF-8 forbids.
    for (const Case& c : cases) {
        EXPECT_EQ(LivePlayer::IsAcceptableName(c.name), c.ok) << c.name;
    }
    EXPECT_TRUE(LivePlayer::IsAcceptableAvatar(1));
    EXPECT_FALSE(LivePlayer::IsAcceptableAvatar(0));
    EXPECT_FALSE(LivePlayer::IsAcceptableAvatar(100000));
}

TEST(SeekRequest, RoundTripsAndRefusesEverythingOutOfForm) {
    const SeekRequest join = Request(SeekMode::JoinRoom);
    const std::string wire = join.Encode();
    const auto back = SeekRequest::Decode(wire);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->mode, SeekMode::JoinRoom);
    EXPECT_EQ(back->code, "AB23CD");
    EXPECT_EQ(back->ticket, join.ticket);
    EXPECT_EQ(back->player.name, join.player.name);
    EXPECT_EQ(back->player.publicKey, join.player.publicKey);
    EXPECT_EQ(back->WaitingKey(), "room.AB23CD");
    EXPECT_EQ(Request().WaitingKey(), "quick.1.300");

    const std::string bad[] = {
        "",
        "[]",
        "{not json",
        wire + std::string(2000, ' '),
        Tampered(wire, "\"join\"", "\"steal\""),
        Tampered(wire, "AB23CD", "AB23C*"),
        Tampered(wire, "\"1.300\"", "\"1.300.>\""),
        Tampered(wire, "\"1.300\"", "1300"),
        Tampered(wire, join.ticket, "../../etc/passwd"),
        Tampered(wire, "Moo Rider", "M"),
        Tampered(wire, "\"avatar\":2", "\"avatar\":-5"),
        Tampered(wire, "\"avatar\":2", "\"avatar\":\"2\""),
        Tampered(wire, "\"key\":\"", "\"key\":\"AAAA"),
    };
    // JSON allows trailing spaces, so the padded message is refused for its length and not its
    // syntax. Types are not converted either: a version sent as a number or an avatar sent as a
    // string is refused.
    for (const std::string& text : bad) {
        EXPECT_FALSE(SeekRequest::Decode(text)) << text.substr(0, 200);
    }

    const std::string cancel = SeekCancel{"room.AB23CD", join.ticket}.Encode();
    ASSERT_TRUE(SeekCancel::Decode(cancel));
    // In NATS subjects ">" is a wildcard for all remaining tokens, so a key holding it would not
    // name one single room.
    EXPECT_FALSE(SeekCancel::Decode(Tampered(cancel, "room.AB23CD", "room.>")));
    EXPECT_FALSE(SeekCancel::Decode(Tampered(cancel, "room.AB23CD", "other.AB23CD")));
}

TEST(PairingReply, RoundTripsEachKindAndRefusesBadOnes) {
    auto paired = PairingReply::Of(PairingKind::Paired);
    paired.room = LiveText::RandomHex(16);
    // Larger than 32 bits can hold, so a seed narrowed on the way would not come back equal.
    paired.seed = 1234567890123LL;
    paired.blue = false;
    paired.other = Player("Rival", 3);
    const std::string wire = paired.Encode();
    const auto back = PairingReply::Decode(wire);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->kind, PairingKind::Paired);
    EXPECT_EQ(back->room, paired.room);
    EXPECT_EQ(back->seed, paired.seed);
    EXPECT_FALSE(back->blue);
    EXPECT_EQ(back->other.name, "Rival");
    EXPECT_EQ(back->other.avatar, 3);

    auto code = PairingReply::Of(PairingKind::RoomCode);
    code.code = "XY7Z89";
    // Only the code is set here, so Decode must accept this kind without a room or an opponent.
    EXPECT_EQ(PairingReply::Decode(code.Encode())->code, "XY7Z89");
    auto refused = PairingReply::Of(PairingKind::Refused);
    refused.reason = "version";
    EXPECT_EQ(PairingReply::Decode(refused.Encode())->reason, "version");

    for (const std::string& text :
         {Tampered(wire, "\"red\"", "\"green\""), Tampered(wire, paired.room, "x"),
          Tampered(wire, "1234567890123", "-1"), Tampered(wire, "Rival", "R\\u0000v"),
          Tampered(refused.Encode(), "version", "because"), std::string("{\"kind\":1}")}) {
        EXPECT_FALSE(PairingReply::Decode(text)) << text;
    }
}
