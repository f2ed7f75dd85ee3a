// Plays the game in the page by touch, as a new player does: finds the widgets a person would
// see (through the page's hr_node_on_screen, which says where a named node shows on the canvas),
// follows the tutorial's hand, taps through pop-ups and result screens, and drags cards into
// lanes in free play.
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const POPUPS = ['btn_UnlockClose', 'btn_FTUEPositive'];
const RESULTS = ['btn_TutorialPlayAgain', 'btn_PlayAgain'];
const HAND = 'm_FingerTap';
const HAND_OBJECT = 'dragDropHand';
// The tutorial's hand drops its card on the middle lane.
const HINT_LANE = 'MyCollider-3';
// A person takes a moment between moves.
const PAUSE_MS = 300;
const FREE_PLAY_MS = 1200;

export class TouchPlayer {
  constructor(page, { log = () => {}, seed = 1 } = {}) {
    this.page = page;
    this.log = log;
    this.random = seed;
    this.lastFreePlay = 0;
    this.hintsFollowed = 0;
    this.cardsDragged = 0;
  }

  // Where the node shows ({ x, y, w, h, reachable } in canvas pixels), or null.
  async node(name, index = 0) {
    return (await this.nodes([[name, index]]))[0];
  }

  // The same for several [name, index] pairs, asked in one go (one frame sees them all).
  async nodes(pairs) {
    // Nothing shows before the game's module has started.
    const texts = await this.page.evaluate(`typeof Module === 'object' && Module.calledRun
      ? ${JSON.stringify(pairs)}.map(([n, i]) => Module.ccall('hr_node_on_screen', 'string', ['string', 'number'], [n, i]))
      : ${JSON.stringify(pairs.map(() => 'null'))}`);
    return texts.map((t) => JSON.parse(t));
  }

  async tapNode(name, index = 0) {
    const at = await this.node(name, index);
    if (!at?.reachable) {
      return false;
    }
    await this.page.tap(at.x, at.y);
    return true;
  }

  // A tap on where the node shows, whether or not it takes touches itself (a picture on a tile).
  async tapAt(name, index = 0) {
    const at = await this.node(name, index);
    if (!at) {
      return false;
    }
    await this.page.tap(at.x, at.y);
    return true;
  }

  // Polls `condition` (an async function) until it gives something truthy; throws after `seconds`.
  async waitFor(condition, seconds, what) {
    const deadline = Date.now() + seconds * 1000;
    for (;;) {
      const value = await condition();
      if (value) {
        return value;
      }
      if (Date.now() > deadline) {
        throw new Error(`timed out after ${seconds} s waiting for ${what}`);
      }
      await sleep(200);
    }
  }

  async firstReachable(names) {
    for (const name of names) {
      if ((await this.node(name))?.reachable) {
        return name;
      }
    }
    return null;
  }

  async popup() {
    return this.firstReachable(POPUPS);
  }

  async resultScreen() {
    return this.firstReachable(RESULTS);
  }

  next(n) {
    // A small fixed-seed generator: the same run picks the same cards and lanes.
    this.random = (this.random * 1103515245 + 12345) % 2147483648;
    return this.random % n;
  }

  // The hand slots (HandSlot_1 to 4; null for an empty or hidden one).
  async slots() {
    return this.nodes([1, 2, 3, 4].map((i) => [`HandSlot_${i}`, 0]));
  }

  // Drags the card the tutorial's hand shows to the lane it shows; false when no hint shows. The
  // hand sprite travels to the lane and back, but the hand's own object sits on the card's slot
  // while the hint plays.
  async followHand() {
    const [hint, handObject, lane, ...slots] = await this.nodes([[HAND, 0], [HAND_OBJECT, 0], [HINT_LANE, 0],
      ...[1, 2, 3, 4].map((i) => [`HandSlot_${i}`, 0])]);
    const onCard = hint && handObject
      ? slots.findIndex((s) => s && Math.abs(s.x - handObject.x) < s.w / 2 && Math.abs(s.y - handObject.y) < s.h / 2)
      : -1;
    if (onCard < 0 || !slots[onCard].reachable || !lane) {
      return false;
    }
    await this.page.drag(slots[onCard], lane);
    ++this.hintsFollowed;
    this.log(`followed the hand: card ${onCard + 1} to the middle lane`);
    return true;
  }

  // One move in a match: the tutorial hand's card when the hand shows one, else now and then a
  // card of the hand into some lane. Unaffordable cards simply go back to the hand.
  async playMatchMove() {
    if (await this.node(HAND)) {
      if (await this.followHand()) {
        await sleep(800);
      }
      return;
    }
    if (Date.now() - this.lastFreePlay < FREE_PLAY_MS) {
      return;
    }
    this.lastFreePlay = Date.now();
    const slot = (await this.slots())[this.next(4)];
    const lane = await this.node(`MyCollider-${1 + this.next(5)}`);
    if (slot?.reachable && lane) {
      await this.page.drag(slot, lane);
      ++this.cardsDragged;
    }
  }

  // Plays on until `done()` answers truthy, with `onStep(player)` given the first say at every
  // step (return true when it acted). Taps away pop-ups; the result screens are left to onStep.
  async playUntil(done, seconds, what, onStep = async () => false) {
    return this.waitFor(async () => {
      const answer = await done();
      if (answer) {
        return answer;
      }
      if (await onStep(this)) {
        return null;
      }
      const popup = await this.popup();
      if (popup) {
        this.log(`closes the pop-up (${popup})`);
        await this.tapNode(popup);
        await sleep(PAUSE_MS);
        return null;
      }
      if (await this.node('HandSlot_1')) {
        await this.playMatchMove();
      }
      return null;
    }, seconds, what);
  }
}
