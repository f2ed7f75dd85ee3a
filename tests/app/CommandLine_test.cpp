/*
 * Runs the real command-line parser on made-up arguments and checks both of its results: the
 * returned outcome and the text it writes to standard error. Parse() turns a list of strings into
 * argc and argv and captures the error text, and the first three tests are built on it. Refused
 * input must give exit code 2 and a single line, and a refused setting must not have its text
 * repeated in that line. The last test skips the command line and hands a document built from the
 * settings schema straight to the schema's own check.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameSettings.h"
#include "support/TempDir.h"

namespace {

using HornRush::App::ParseCommandLine;
using HornRush::App::ParseOutcome;

// Keeps the outcome together with the error text of the same call, so a failed expectation can
// print what the parser said.
struct Parsed {
    ParseOutcome outcome;
    std::string err;
};

// Takes the arguments without the program name and by value, because it puts that name in front
// and lends the parser writable pointers into the strings.
Parsed Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "horn-rush");
    // The pointers refer to the buffers inside args, so args must not grow or change between this
    // loop and the parser call.
    std::vector<char*> argv;
    for (auto& a : args) {
        argv.push_back(a.data());
    }
    // Capturing has to start before the call and be ended after it. GoogleTest allows one standard
    // error capture at a time, so a path that left without collecting the text would break the
    // next Parse().
    testing::internal::CaptureStderr();
    // The error text starts empty and is filled on the next line, since it is complete only once
    // the parser has returned.
    Parsed p{ParseCommandLine(static_cast<int>(argv.size()), argv.data()), ""};
    p.err = testing::internal::GetCapturedStderr();
    return p;
}

// The stream is a temporary, so it is flushed and closed at the end of the statement, and the
// parser can read the whole file straight afterwards. An existing file is replaced.
void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

}  // namespace

TEST(CommandLine, EveryBadFlagGetsOneLineSayingWhatIsAllowedAndExitCode2) {
    TestSupport::TempDir dir;
    // An ordinary file, used below where --cache-dir needs a path that exists but is not a folder.
    WriteText(dir.Path() / "a-file", "x");
    // A FIFO nobody writes to would block a plain read forever.
    const auto fifo = dir.Path() / "fifo.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The filler alone is 1 << 20 = 1048576 bytes, exactly the limit, and the 23 bytes of JSON
    // around it push the file over. The JSON is well formed, so the size is what the message has
    // to name.
    WriteText(dir.Path() / "huge.json", "{\"store\": {\"salt\": \"" + std::string(1 << 20, 'x') + "\"}}");
    struct Case {
        std::vector<std::string> args;
        std::string says;  // part of the one line
    };
    // Many rows sit just outside a limit. 18446744073709551616 is 2^64, one more than an unsigned
    // 64-bit seed can hold, and "Seventeen chars!!" has 17 characters where 16 are allowed. Others
    // give a good value to a flag that does not apply to the kind of run, such as --size without
    // --screenshot. Rows about a value's range add the run flag it needs, so that the range is
    // what gets reported.
    const std::vector<Case> cases = {
        {{"--after", "nan", "--screenshot", "shot.png"}, "allowed: game seconds from 0 to 3600"},
        {{"--after", "-1", "--screenshot", "shot.png"}, "--after"},
        {{"--after", "5"}, "--after only applies to a --screenshot run"},
        {{"--size", "390x844"}, "--size only applies to a --screenshot run"},
        {{"--size", "390x", "--screenshot", "shot.png"},
         "allowed: WIDTHxHEIGHT in pixels, each from 240 to 4096"},
        {{"--size", "100x844", "--screenshot", "shot.png"}, "'100x844' is not a size"},
        {{"--size", "390x5000", "--screenshot", "shot.png"}, "is not a size"},
        {{"--size", "390x844x2", "--screenshot", "shot.png"}, "is not a size"},
        {{"--screenshot", "shot.png", "--headless"}, "exclude each other"},
        {{"--screenshot", (dir.Path() / "no-such-folder" / "shot.png").string()}, "does not exist"},
        {{"--screenshot", dir.Path().string()}, "is not a file name"},
        {{"--cache-dir", ""}, "allowed: a folder"},
        {{"--cache-dir", (dir.Path() / "a-file").string()}, "is not a folder"},
        {{"--settings", (dir.Path() / "missing.json").string()}, "--settings"},
        {{"--settings", "/dev/zero"}, "is not a regular file"},
        {{"--settings", fifo.string()}, "is not a regular file"},
        {{"--settings", (dir.Path() / "huge.json").string()}, "is larger than 1048576 bytes"},
        {{"--seed", "-1", "--headless"}, "allowed: a whole number from 0 to"},
        {{"--seed", "twelve", "--headless"}, "--seed"},
        {{"--seed", "18446744073709551616", "--headless"}, "past the largest seed"},
        {{"--scene", "Nowhere"}, "allowed: Splash, HR_Splash, HR_MainMenu"},
        {{"--mode", "vs-cow"}, "allowed: vs-bot, vs-player or live"},
        {{"--live-code", "O0O0O0"}, "allowed: new, or a room code"},
        {{"--mode", "live"}, "--mode live only applies to --headless"},
        {{"--matches", "0", "--headless"}, "allowed: a whole number from 1 to 1000000"},
        {{"--matches", "1.5", "--headless"}, "--matches"},
        {{"--matches", "3"}, "--matches only applies to --headless and --screenshot runs"},
        // The picker's rule and its words: a name it refuses would leave the run stuck there.
        {{"--name", "", "--headless"}, "Please enter a name!"},
        {{"--name", "ab", "--headless"}, "Name must be more than 3 characters!"},
        {{"--name", "Seventeen chars!!", "--headless"}, "at most 16 characters"},
        {{"--name", "tab\there", "--headless"}, "cannot be used"},
        {{"--name", "\xC0\xAF\xC0\xAF", "--headless"}, "cannot be used"},  // overlong "/"
        {{"--name", "ab\xED\xA0\x80", "--headless"}, "cannot be used"},    // a surrogate
        {{"--name", "abc\xC2\x85", "--headless"}, "cannot be used"},       // C1 next line
        {{"--name", "Ana\xEE\x80\x80", "--headless"}, "cannot show"},      // private use: no font has it
        {{"--log-level", "loud"}, "allowed: trace, debug, info"},
        {{"--no-such-flag"}, "--no-such-flag"},
        {{"stray"}, "stray"},
        // fuzz_command_line: a value with a line break split the message in two.
        {{"sim", "--matches", "1m\natches"}, "1m\\x0aatches"},
    };
    for (const auto& c : cases) {
        const Parsed p = Parse(c.args);
        // The joined arguments serve only to identify the row in a failure message.
        std::string line;
        for (const auto& a : c.args) {
            line += a + " ";
        }
        EXPECT_FALSE(p.outcome.options.has_value()) << line;
        EXPECT_EQ(p.outcome.exitCode, 2) << line;
        EXPECT_NE(p.err.find(c.says), std::string::npos) << line << "-> " << p.err;
        // rfind with position 0 can match only at the very start, so this is a test for the
        // prefix.
        EXPECT_EQ(p.err.rfind("horn-rush: ", 0), 0u) << p.err;
        // Exactly one line break means one finished line. It also proves that a break inside an
        // argument was escaped: the row with "1m\natches" would count two if it were echoed raw.
        EXPECT_EQ(std::count(p.err.begin(), p.err.end(), '\n'), 1) << p.err;
    }
}

TEST(CommandLine, GoodCommandLinesParse) {
    TestSupport::TempDir dir;
    WriteText(dir.Path() / "settings.json", R"({"store": {"salt": "0123456789012345678901234567890"}})");
    // The largest seed that fits, 2^64 - 1, is the accepted neighbour of the value refused in the
    // test above. A name made only of spaces parses here, while an empty one is refused.
    const Parsed largest = Parse({"--headless", "--seed", "18446744073709551615", "--name", "   "});
    // An ASSERT, because the next line reads through the optional.
    ASSERT_TRUE(largest.outcome.options.has_value()) << largest.err;
    EXPECT_EQ(*largest.outcome.options->seed, 18446744073709551615u);
    // The cache folder does not exist yet and is still accepted; only a path that is something
    // other than a folder is refused. The name shows that letters outside ASCII are allowed.
    const Parsed headless =
        Parse({"--headless", "--seed", "4", "--matches", "2", "--name", "Åsa Bull", "--mode", "vs-player",
               "--cache-dir", (dir.Path() / "new").string(), "--settings",
               (dir.Path() / "settings.json").string(), "--log-level", "off"});
    ASSERT_TRUE(headless.outcome.options.has_value()) << headless.err;
    EXPECT_EQ(headless.outcome.options->matches, 2);
    EXPECT_EQ(*headless.outcome.options->seed, 4u);
    EXPECT_TRUE(headless.outcome.options->vsPlayer);

    // The overlay stays off unless its flag is given; the screenshot run below turns it on.
    EXPECT_FALSE(headless.outcome.options->debugOverlay);

    // --after and --size are accepted here because --screenshot is present. The picture itself
    // need not exist, but its folder must.
    const Parsed shot = Parse({"--screenshot", (dir.Path() / "shot.png").string(), "--after", "25.5",
                               "--debug-overlay", "--size", "390x844"});
    ASSERT_TRUE(shot.outcome.options.has_value()) << shot.err;
    // 25.5 has an exact binary form, so comparing with plain equality is sound.
    EXPECT_EQ(shot.outcome.options->afterSeconds, 25.5);
    EXPECT_TRUE(shot.outcome.options->debugOverlay);
    EXPECT_EQ(shot.outcome.options->screenWidth, 390);
    EXPECT_EQ(shot.outcome.options->screenHeight, 844);
    EXPECT_EQ(shot.outcome.options->mode, HornRush::App::RunMode::Screenshot);
}

TEST(CommandLine, EveryBadSettingGetsOneLineSayingWhatIsAllowedWithoutItsValue) {
    TestSupport::TempDir dir;
    struct Case {
        std::string json;
        std::string says;
    };
    const std::vector<Case> cases = {
        {"{ not json", "not valid JSON"},
        {"[1, 2]", "must be a JSON object"},
        {R"({"store": {"slat": "0123456789012345678901234567890"}})", "'store.slat' is not a setting"},
        {R"({"store": {"salt": "secret-too-short"}})",
         "'store.salt' must be a text of exactly 31 characters"},
        {R"({"store.salt": 31})", "found a whole number"},
        {R"({"analytics": {"upload": {"batch_size": 0}}})", "from 1 to 1000 (found 0)"},
        {R"({"analytics": {"upload": {"batch_size": 2.5}}})", "found a number"},
        {R"({"analytics": {"upload": {"timeout_seconds": 1e9}}})", "a number from 1 to 600"},
        {R"({"analytics": {"upload": {"endpoint": "ftp://secret-host/x"}}})",
         "an http:// or https:// address"},
        {R"({"analytics": {"upload": "fast"}})", "'analytics.upload' is not a setting"},
        {R"({"links": {"store_page": ""}})", "'links.store_page' must be an http:// or https:// address"},
        {R"({"network": {"reachability_address": "300.1.1.1"}})", "a dotted IPv4 address"},
        {R"({"social": {"picture_host": "bad host/secret"}})", "a host name"},
        {R"({"push": {"app_id": ""}})", "'push.app_id' must be a text of 1 to 256 characters"},
        {R"({"live": {"server": "http://secret-host:4222"}})", "'live.server' must be nats://HOST:PORT"},
        {R"({"live": {"server": "nats://secret-host:0"}})", "'live.server' must be nats://HOST:PORT"},
        {R"({"live": {"server": "nats://a:1,,nats://secret-host:2"}})", "'live.server' must be"},
        {R"({"live": {"region": "bad host/secret is far too long for a region"}})",
         "'live.region' must be a text of 1 to 32"},
        // 31 bytes, 16 characters: lengths are counted as the message says.
        {R"({"store": {"salt": "ééééééééééééééé!"}})", "found a text of 16 characters"},
        {R"({"analytics": {"upload": {"endpoint": "http://secret-host/\r\nX-Injected: 1"}}})",
         "found a text with a control character"},
        {R"({"app": {"product_name": "secret-host\u0085"}})", "found a text with a control character"},
    };
    for (const auto& c : cases) {
        // The same path is rewritten for each row, and opening it for writing drops the previous
        // row's text.
        const auto file = dir.Path() / "settings.json";
        WriteText(file, c.json);
        const Parsed p = Parse({"--headless", "--settings", file.string()});
        EXPECT_EQ(p.outcome.exitCode, 2) << c.json;
        EXPECT_NE(p.err.find(c.says), std::string::npos) << c.json << " -> " << p.err;
        EXPECT_EQ(std::count(p.err.begin(), p.err.end(), '\n'), 1) << p.err;
        // These are the marker texts planted in the rows above. A new row with a private value
        // should reuse one of them or add its own here, otherwise its leak would go unnoticed.
        for (const char* secret : {"secret-too-short", "secret-host", "bad host/secret"}) {
            EXPECT_EQ(p.err.find(secret), std::string::npos) << p.err;
        }
    }
}

TEST(CommandLine, EveryKnownSettingWithAnAllowedValueIsAccepted) {
    // One file setting every key the game knows, each to an allowed value.
    auto document = Platform::Json::Value::Object();
    // Walking the schema's own rules brings a newly added setting into this test without an edit,
    // unless its text needs a special form.
    for (const auto& rule : HornRush::App::GameSettings::Schema().Rules()) {
        using Kind = Orlo::Core::SettingsSchema::Kind;
        Platform::Json::Value value;
        switch (rule.kind) {
            case Kind::Bool:
                value = Platform::Json::Value(true);
                break;
            case Kind::Integer:
                // Integers take the upper bound and numbers the lower one, so both ends are shown
                // to be inclusive.
                value = Platform::Json::Value(static_cast<std::int64_t>(rule.max));
                break;
            case Kind::Number:
                value = Platform::Json::Value(rule.min);
                break;
            case Kind::Text:
                // Texts with a format of their own get a fitting sample, and web addresses get a
                // URL. Any other text is filled to its maximum length, so a limit of 31 gives 31
                // letters. A new setting with a special format needs its own branch before the
                // last one. The branches are all std::string so that the conditional has a single
                // type.
                value = Platform::Json::Value(
                    rule.key == "network.reachability_address" ? std::string("127.0.0.1")
                    : rule.key == "social.picture_host"        ? std::string("pictures.test")
                    : rule.key == "live.server"
                        ? std::string("nats://127.0.0.1:4222,nats://node-2.test:65535")
                    : rule.key == "live.region" ? std::string("Région Nord")
                    : rule.httpAddress          ? std::string("https://a.test/")
                                                : std::string(static_cast<std::size_t>(rule.max), 'k'));
                break;
        }
        document.Set(rule.key, value);
    }
    // No value means no complaint. The whole document is checked at once, so a single refused key
    // is enough to fail.
    EXPECT_EQ(HornRush::App::GameSettings::Schema().Check(document), std::nullopt);
}
