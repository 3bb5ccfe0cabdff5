// On a slow link the game does not wait for its music: the server sends the battle's piece
// (5.4 MB) at 8 KB a second, so that it is still arriving when the test ends, yet the title menu
// shows and PLAY starts a match; and what the page then sends to the speakers is the piece's own
// start: each of a few moments of the battle music heard (taken from the page's sound output
// while the match runs) is found in the first seconds of the file, decoded here by SoX, with a
// correlation of at least 0.8 (silence and noise have none, another piece little). The piece is
// asked for once: a download that is slow but moving is not cut by the page's limit on silence.
import { spawnSync } from "node:child_process";
import { join } from "node:path";
import {
  runTest, waitForPicture, waitFor, waitForMusic, click, evaluate, fail,
  AUDIO_TAP, BUTTONS, BATTLEFIELD_TOLERANCE, GAME_DIR,
} from "./lib.mjs";

const MUSIC = "musicaJogo.ogg";
const BYTES_PER_SECOND = 8192;
const FIRST_PART = 96 * 1024;
const MOMENTS = 3;
const WINDOW = 1024;
const LIKENESS = 0.8;

// The file's first SECONDS at RATE, one channel, as SoX decodes it.
function decodedStart(rate, seconds) {
  const run = spawnSync("/usr/bin/sox", [join(GAME_DIR, MUSIC), "-t", "f32", "-c", "1", "-r", String(rate), "-", "trim", "0", String(seconds)],
    { maxBuffer: 64 << 20 });
  if (run.status !== 0) fail(`sox could not decode ${MUSIC} (install sox): ${run.stderr}`);
  return new Float32Array(run.stdout.buffer, run.stdout.byteOffset, run.stdout.length / 4);
}

// The best normalised correlation of HEARD (its last WINDOW samples) with REFERENCE at any offset.
function bestLikeness(heard, reference) {
  const part = heard.slice(heard.length - WINDOW);
  const mean = part.reduce((a, b) => a + b, 0) / WINDOW;
  const centred = part.map(v => v - mean);
  const energy = Math.sqrt(centred.reduce((a, v) => a + v * v, 0));
  if (energy === 0) return { likeness: 0, at: 0 };
  let best = { likeness: -1, at: 0 };
  let sum = 0;
  let sumSquares = 0;
  for (let i = 0; i < WINDOW; i++) {
    sum += reference[i];
    sumSquares += reference[i] * reference[i];
  }
  for (let at = 0; at + WINDOW <= reference.length; at++) {
    if (at > 0) {
      const gone = reference[at - 1];
      const come = reference[at + WINDOW - 1];
      sum += come - gone;
      sumSquares += come * come - gone * gone;
    }
    const spread = Math.sqrt(Math.max(sumSquares - sum * sum / WINDOW, 1e-12));
    let dot = 0;
    for (let i = 0; i < WINDOW; i++) dot += centred[i] * reference[at + i];
    const likeness = dot / (energy * spread);
    if (likeness > best.likeness) best = { likeness, at };
  }
  return best;
}

await runTest("web slow music", async page => {
  await waitForPicture(page, "img_menu.png", 120);
  // The first click lets the page start its sound.
  await click(page, ...BUTTONS.credits);
  await waitForPicture(page, "img_creditos.png", 30);
  // The piece's first seconds there before the match (their bytes: some 10 s of it), so that the
  // moments listened to below are of what has arrived.
  await waitFor(`${FIRST_PART} bytes of ${MUSIC}`, 120, () =>
    evaluate(page, `frontlinePage.loading.files[${JSON.stringify(MUSIC)}].received >= ${FIRST_PART}`));
  await click(page, ...BUTTONS.back);
  await waitForPicture(page, "img_menu.png", 30);
  await click(page, ...BUTTONS.play);
  await waitForPicture(page, "img_fundo.jpg", 30, BATTLEFIELD_TOLERANCE);
  const { state, received } = await evaluate(page, `(({ state, received }) => ({ state, received }))(frontlinePage.loading.files[${JSON.stringify(MUSIC)}])`);
  if (state !== "fetching") fail(`the battle music is ${state} by the time the match runs: the test needs it still arriving`);
  const played = (await evaluate(page, "window.frontlineAudio()")).time;
  console.log(`the title menu showed and a match started while ${MUSIC} was still arriving (${received} bytes of it there)`);

  // The menu's piece stops at PLAY, but what the page had already mixed of it still sounds for a
  // moment: the battle's piece is listened to from a second into the match.
  const heard = [];
  let after = played + 1;
  // A moment counts when sound fills all of it: where the stream has run ahead of the download
  // it plays silence, which is right, but a moment half silent says little of what sounded.
  const filled = samples => [0, 1, 2, 3].every(quarter => {
    const part = samples.slice(samples.length - WINDOW + quarter * WINDOW / 4, samples.length - WINDOW + (quarter + 1) * WINDOW / 4);
    return Math.max(...part.map(Math.abs)) >= 0.01;
  });
  while (heard.length < MOMENTS) {
    await waitForMusic(page, 60, after);
    const moment = await evaluate(page, "window.frontlineAudioSamples()");
    if (filled(moment.samples)) heard.push(moment);
    after = moment.time + (filled(moment.samples) ? 0.5 : 0.1);
  }
  const latest = heard[heard.length - 1].time - played;
  const reference = decodedStart(heard[0].rate, latest + 4);
  for (const moment of heard) {
    const { likeness, at } = bestLikeness(moment.samples, reference);
    const when = `${(moment.time - played).toFixed(2)} s into the match`;
    if (likeness < LIKENESS) fail(`the sound ${when} is not the piece's start (best correlation ${likeness.toFixed(2)})`);
    console.log(`${when}: the piece at ${(at / moment.rate).toFixed(2)} s (correlation ${likeness.toFixed(3)})`);
  }
  const asked = page.requests.filter(r => r.path === `/data/${MUSIC}`).length;
  if (asked !== 1) fail(`${MUSIC} was asked for ${asked} times: its slow download was cut`);
}, {
  beforeLoad: AUDIO_TAP,
  delivery: path => (path === `/data/${MUSIC}` ? { bytesPerSecond: BYTES_PER_SECOND } : null),
});
