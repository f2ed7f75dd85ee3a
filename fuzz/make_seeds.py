#!/usr/bin/env python3
"""Writes the seed corpora under fuzz/corpus/<target>/ (the output is committed).

Seeds are small, valid or nearly valid inputs of each kind the game reads, so the fuzzer starts
from the shapes that matter: the packaged resources cut down to a few items, store files as the
store writes them, outbox journals with events, markers and a line cut off by a crash.
"""
import json
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
RES = os.path.join(HERE, "..", "resources")


def rot47(text):
    out = []
    for ch in text:
        o = ord(ch)
        out.append(chr(33 + (o + 14) % 94) if 33 <= o <= 126 else ch)
    return "".join(out)


def compact(value):
    return json.dumps(value, separators=(",", ":"), ensure_ascii=False)


def load(rel):
    with open(os.path.join(RES, rel), encoding="utf-8") as f:
        return json.load(f)


def write(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("utf-8")
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def json_seeds():
    texts = {
        "object": '{"a":1,"b":[true,false,null],"c":{"d":"e"}}',
        "numbers": "[0,-0,1.5,-2e-3,1E+20,9223372036854775807,9223372036854775808,1e308,0.1]",
        "strings": '["\\u00e9\\ud83d\\ude00","tab\\tnew\\nline","\\"q\\"\\\\","caf\xc3\xa9"]',
        "bom": "\ufeff{\"x\":2}",
        "nested": "[" * 40 + "]" * 40,
        "duplicates": '{"k":1,"k":2,"j":3}',
        "bad_trailing": '{"a":1} x',
        "bad_comment": '{"a":1 /* c */}',
        "cards": compact({"Cards": load("HornRush/Cards.json")["Cards"][:2]}),
    }
    for target in ("fuzz_json_strict", "fuzz_json_lenient"):
        for name, text in texts.items():
            write(target, name, text)
    write("fuzz_json_lenient", "bad_utf8", b'{"s":"\xff\xfe\xc3("}')
    write("fuzz_json_lenient", "nul", b'{"s":1}\x00{}')


def store_seeds():
    maps = {
        "profile": {"is_tutorial": 0, "tutorial_count": 2, "player_crown": 41, "player_name": "Ada",
                    "sound_fx": 1, "music": 1, "installed_date": 1700000000,
                    "hash_key": "3b1b0f6c4c9e0d7a2a5a1f0e9d8c7b6a5f4e3d2c"},
        "cards": {"mana_CDID_1": 3, "weight_CDID_2": 40, "mfv_CDID_6": 2.5, "days": "1,2,,5"},
        "kinds": {"t": "12", "f": 2.5, "big": 4294967296, "neg": -7, "n": None, "b": True,
                  "list": [1, 2], "obj": {"x": 1}, "text": "x"},
        "empty": {},
    }
    for name, m in maps.items():
        write("fuzz_store_read", name, rot47(compact(m)))
    write("fuzz_store_read", "plain_json", compact(maps["profile"]))
    write("fuzz_store_read", "cut_off", rot47(compact(maps["profile"]))[:40])
    write("fuzz_store_read", "bom", "\ufeff" + rot47(compact(maps["cards"])))


def catalogue_seeds():
    cards = load("HornRush/Cards.json")
    avatars = load("HornRush/Avatar.json")
    settings = load("Velmora/jsons/analytics.json")
    events = load("Velmora/Events.json")
    small_events = {
        "providers": events.get("providers", []),
        "parameters": dict(list(events.get("parameters", {}).items())[:4]),
        "events": events.get("events", [])[:3] if isinstance(events.get("events"), list)
        else dict(list(events.get("events", {}).items())[:3]),
    }
    seeds = {
        "cards": (0, {"Cards": cards["Cards"][:2] + cards["Cards"][-1:]}),
        "cards_odd": (0, {"Cards": [{"Id": "CDID_9", "mana": "7", "weight": 1.5, "ispc": 1,
                                     "mfv": "x"}, 3, None]}),
        "avatars": (1, {"avataritems": avatars["avataritems"][:3]}),
        "avatars_odd": (1, {"avataritems": [{"sort": "2", "img": "UserIcon_x", "isv": "true"}, {}]}),
        "analytics": (2, settings),
        "analytics_groups": (2, {"analytics": [{"prov": "Amplitude", "isact": True,
                                                "excl": ["a", 1], "grp": [{"id": "g1", "inc": ["round_end"]}]}]}),
        "events": (3, small_events),
    }
    for name, (kind, doc) in seeds.items():
        write("fuzz_catalogue", name, bytes([kind]) + compact(doc).encode("utf-8"))
    write("fuzz_catalogue", "cards_not_json", bytes([0]) + b'{"Cards":[{"Id":')


def skeleton_seeds():
    base = os.path.join(RES, "HornRush", "Bull_SkeletonData", "blue_bull1.json")
    with open(base, encoding="utf-8") as f:
        write("fuzz_skeleton", "blue_bull1", compact(json.load(f)))
    tiny = {
        "width": 10, "height": 20,
        "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 1, "y": 2, "rotation": 30}],
        "slots": [{"name": "s", "bone": "arm", "attachment": "a", "width": 4, "height": 4}],
        "animations": {"wave": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0},
                                                              {"time": 0.5, "angle": 350}],
                                                   "translate": [{"time": 0.2, "x": 1, "y": -1}]}},
                                "slots": {"s": {"attachment": [{"time": 0.3, "name": None}]}}}},
    }
    write("fuzz_skeleton", "tiny", compact(tiny))
    write("fuzz_skeleton", "parent_later", compact({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]}))


def svg_seeds():
    for name in ("Blue_Button", "Gold_Crown", "Panel_Navy"):
        path = os.path.join(RES, "sprites", name + ".svg")
        if os.path.exists(path):
            with open(path, "rb") as f:
                write("fuzz_svg_sprite", name, f.read())
    write("fuzz_svg_sprite", "shapes",
          '<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20" viewBox="0 0 40 20">'
          '<defs><linearGradient id="g" x1="0%" y1="0%" x2="0%" y2="100%"><stop offset="0" stop-color="#fff"/>'
          '<stop offset="1" stop-color="#000"/></linearGradient></defs>'
          '<g transform="translate(2,2) scale(0.5)"><rect x="0" y="0" width="30" height="10" rx="3" fill="url(#g)"/>'
          '<circle cx="5" cy="5" r="4" stroke="#1d2747" stroke-width="2"/>'
          '<path d="M0 0 L10 10 Q 20 0 30 10 C 1 2 3 4 5 6 Z"/><polygon points="1,1 5,9 9,1"/></g></svg>')
    write("fuzz_svg_sprite", "sliced",
          '<svg width="60" height="60" data-slice="10 12 10 12"><rect width="60" height="60" rx="12"/></svg>')
    write("fuzz_svg_sprite", "viewbox_only", '<svg viewBox="0,0,8,4"><ellipse cx="4" cy="2" rx="4" ry="2"/></svg>')


def outbox_seeds():
    def ev(seq, name):
        return compact({"seq": seq, "event": {"event_type": name, "event_properties": {"n": seq}}})
    write("fuzz_outbox", "events", "\n".join([ev(1, "a"), ev(2, "b"), ev(3, "c")]) + "\n")
    write("fuzz_outbox", "acknowledged", "\n".join([ev(1, "a"), ev(2, "b"), '{"done":1}', ev(3, "c")]) + "\n")
    write("fuzz_outbox", "cut_off", ev(1, "a") + "\n" + ev(2, "b")[:17])
    write("fuzz_outbox", "only_marker", '{"done":41}\n')
    write("fuzz_outbox", "huge_seq", ev(9223372036854775807, "h") + "\n" + '{"done":9007199254740993}\n')
    write("fuzz_outbox", "near_limit", '{"done":9007199254740991}\n')
    write("fuzz_outbox", "out_of_order", "\n".join([ev(5, "e"), ev(4, "d"), "garbage", ev(6, "f")]) + "\n")


def replay_seeds():
    sides = {"blue": {"name": "Blue", "avatar": "UserIcon_1"}, "red": {"name": "Red", "avatar": "UserIcon_2"}}
    result = {"result": "won", "blue_health": 30, "red_health": 0, "blue_crowns": 3, "red_crowns": 1,
              "game_seconds": 61.5}
    base = {"format": 1, "program": "0.1.0", "seed": "00000000000004d2", "kind": "vs_bot", "match": 1, **sides,
            "card_edits": {"ManaCDID_2": 3}, "commands": [[300, 0, 1, "CDID_2", 3], [360, 1, 0, "CDID_6", 1]],
            "hashes": ["0123456789abcdef"] * 6, "decided_tick": 400, "result": result}
    write("fuzz_replay_read", "match", compact(base) + "\n")
    write("fuzz_replay_read", "two_players", compact({**base, "kind": "vs_player", "commands": []}))
    write("fuzz_replay_read", "future_format", compact({**base, "format": 2}))
    write("fuzz_replay_read", "cut_off", compact(base)[:120])


def game_load_seeds():
    # The first byte picks the file: 0 the profile store, 1 cards, 2 avatars, 3 analytics settings.
    profile = {"is_tutorial": 0, "tutorial_count": 2, "player_crown": 2147483646, "player_name": "Ada",
               "avatar_index": 3, "days": "1,2,,5", "installed_date": 1700000000}
    write("fuzz_game_load", "profile", b"\x00" + rot47(compact(profile)).encode())
    write("fuzz_game_load", "profile_kinds", b"\x00" + rot47(compact({"player_crown": "many",
                                                                      "player_name": 5})).encode())
    write("fuzz_game_load", "cards", b"\x01" + compact({"Cards": load("HornRush/Cards.json")["Cards"][:3]}).encode())
    write("fuzz_game_load", "avatars", b"\x02" + compact(load("HornRush/Avatar.json")).encode())
    write("fuzz_game_load", "analytics", b"\x03" + compact(load("Velmora/jsons/analytics.json")).encode())


def command_line_seeds():
    lines = {
        "headless": ["--headless", "--seed", "4", "--matches", "2", "--name", "Ada Bull", "--mode", "vs-player"],
        "screenshot": ["--screenshot", "/tmp/x.png", "--after", "2.5", "--scene", "HR_InGame"],
        "sim": ["sim", "--matches", "10", "--jobs", "2"],
        "bad": ["--seed", "18446744073709551616", "--name", "\xed\xa0\x80", "--after", "nan"],
    }
    for name, args in lines.items():
        write("fuzz_command_line", name, "\0".join(args))


def settings_seeds():
    write("fuzz_settings", "nested", compact({"store": {"salt": "0123456789012345678901234567890"},
                                              "analytics": {"upload": {"endpoint": "https://a.test/e",
                                                                       "batch_size": 10}},
                                              "links": {"store_page": "https://a.test/s"}}))
    write("fuzz_settings", "dotted", compact({"network.reachability_address": "127.0.0.1",
                                              "social.picture_host": "pictures.test",
                                              "analytics.upload.timeout_seconds": 5.5}))
    write("fuzz_settings", "injected", '{"analytics":{"upload":{"endpoint":"http://h/\\r\\nX: 1"}}}')


def sim_result_seeds():
    line = {"index": 3, "seed": "18446744073709551615", "result": "won", "knock_out": True, "game_seconds": 77.5,
            "blue_health": 14, "red_health": 0, "blue_crowns": 3, "red_crowns": 2,
            "blue": {"CDID_1": {"plays": 4, "damage": 20}}, "red": {"CDID_2": {"plays": 1, "damage": 0}}}
    write("fuzz_sim_result", "result", compact(line))
    write("fuzz_sim_result", "failure", compact({"index": 1, "error": "stuck"}))


def picture_seeds():
    import struct
    import zlib

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    rows = b"".join(b"\x00" + bytes([x * 60, 200, 255 - x * 60, 255]) * 3 for x in range(2))
    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 3, 2, 8, 6, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
    write("fuzz_picture", "png", png)
    pixels = b"".join(bytes([0, 0, 255]) * 3 + b"\x00\x00\x00" for _ in range(2))
    bmp_info = struct.pack("<IiiHHIIiiII", 40, 3, 2, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    write("fuzz_picture", "bmp", b"BM" + struct.pack("<IHHI", 14 + 40 + len(pixels), 0, 0, 54) + bmp_info + pixels)
    write("fuzz_picture", "bmp_huge_header", b"BM" + bytes(12) + struct.pack("<IiiHH", 40, 40000, 40000, 1, 32) + b"\0")
    gif = (b"GIF89a" + struct.pack("<HHBBB", 1, 1, 0x80, 0, 0) + b"\xff\x00\x00\x00\x00\x00" +
           b"\x21\xf9\x04\x00\x00\x00\x00\x00" + b"\x2c" + struct.pack("<HHHHB", 0, 0, 1, 1, 0) +
           b"\x02\x02\x44\x01\x00\x3b")
    write("fuzz_picture", "gif", gif)


def wav_seeds():
    with open(os.path.join(RES, "sounds", "button_click.wav"), "rb") as f:
        write("fuzz_wav_header", "button_click_start", f.read()[:512])
    import struct
    fmt = struct.pack("<HHIIHH", 1, 2, 44100, 44100 * 4, 4, 16)
    body = b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"LIST" + struct.pack("<I", 4) + b"INFO" + \
        b"data" + struct.pack("<I", 16) + bytes(16)
    write("fuzz_wav_header", "with_list", b"RIFF" + struct.pack("<I", 4 + len(body)) + b"WAVE" + body)


def small_file_seeds():
    write("fuzz_preferences", "all_kinds", compact({"int": {"volume": 7, "big": 2147483647},
                                                    "float": {"gain": 0.5, "whole": 1},
                                                    "string": {"name": "Ada", "empty": ""}}))
    write("fuzz_preferences", "wrong_kinds", compact({"int": {"x": "7"}, "float": [1], "string": {"n": None}}))
    write("fuzz_xml", "object", '<?xml version="1.0" encoding="utf-8"?><Object type="Card"><String key="id">CDID_1'
                                '</String><Int key="weight">120</Int><Float key="f">2.5</Float><Array key="tags">'
                                '<Bool>True</Bool><Null /></Array></Object>')
    write("fuzz_xml", "escaped", '<Array><String>&lt;a&amp;b&gt;</String><Int>9223372036854775807</Int></Array>')
    write("fuzz_nicknames", "packaged", compact(load("HornRush/NickNames.json")))
    write("fuzz_nicknames", "odd", compact({"Names": ["", 5, None, "\u00c5sa", ["x"]]}))


def http_seeds():
    write("fuzz_http_response", "json",
          'HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 7\r\n\r\n{"a":1}')
    write("fuzz_http_response", "chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nabcd\r\n0\r\n\r\n")
    write("fuzz_http_response", "redirect", "HTTP/1.1 302 Found\r\nLocation: /elsewhere\r\nContent-Length: 0\r\n\r\n")


def live_seeds():
    # The first byte picks the form: 0 room message, 1 pairing reply, 2 seek request, 3 seek cancel,
    # 4 a room message inside a signed envelope (the signature bytes are the fuzzer's to guess).
    import base64
    player = {"name": "Ada Bull", "avatar": 2, "key": base64.b64encode(bytes(range(32))).decode()}
    room = {
        "turn": {"k": "turn", "n": 3, "upto": 120, "cmds": [[118, 0, 2, 1], [119, 3, 6, 4]]},
        "hash": {"k": "hash", "n": 4, "tick": 60, "h": "0123456789abcdef"},
        "beat": {"k": "beat", "n": 1},
        "bye": {"k": "bye", "n": 9, "why": "leave"},
        "need": {"k": "need", "n": 5, "from": 2},
    }
    for name, message in room.items():
        write("fuzz_live_message", "room_" + name, b"\x00" + compact(message).encode())
    write("fuzz_live_message", "sealed_turn", b"\x04" + bytes(64) + compact(room["turn"]).encode())
    replies = {
        "waiting": {"kind": "waiting"},
        "code": {"kind": "code", "code": "ABC234"},
        "paired": {"kind": "paired", "room": "0123456789abcdef", "seed": 77, "side": "red", "other": player},
        "refused": {"kind": "refused", "reason": "version"},
    }
    for name, reply in replies.items():
        write("fuzz_live_message", "reply_" + name, b"\x01" + compact(reply).encode())
    seek = {"version": "1.300", "mode": "join", "code": "ABC234", "ticket": "00112233445566ff", "player": player}
    write("fuzz_live_message", "seek_join", b"\x02" + compact(seek).encode())
    write("fuzz_live_message", "seek_quick", b"\x02" + compact({**seek, "mode": "quick"}).encode())
    write("fuzz_live_message", "cancel", b"\x03" + compact({"key": "quick.1.300", "ticket": "00112233445566ff"}).encode())


def main():
    corpus = os.path.join(HERE, "corpus")
    if len(sys.argv) > 1 and sys.argv[1] == "--clean" and os.path.isdir(corpus):
        shutil.rmtree(corpus)
    json_seeds()
    store_seeds()
    catalogue_seeds()
    skeleton_seeds()
    svg_seeds()
    outbox_seeds()
    replay_seeds()
    game_load_seeds()
    command_line_seeds()
    settings_seeds()
    sim_result_seeds()
    picture_seeds()
    wav_seeds()
    small_file_seeds()
    live_seeds()
    http_seeds()


if __name__ == "__main__":
    main()
