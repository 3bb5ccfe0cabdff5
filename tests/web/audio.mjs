// Tapping the page's sound output: a script put before the page's own that connects an analyser
// to every audio node the page connects to the speakers, and waits for music in what it reads,
// for the tests of the game's music in the browser.
import { evaluate } from "./page.mjs";
import { waitFor } from "./basics.mjs";

// Put before the page's scripts (openGamePage's beforeLoad): every audio node connected to the
// speakers is also connected to an analyser, so a test can read what the page sends out.
export const AUDIO_TAP = `
(() => {
  const taps = [];
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (destination, ...rest) {
    const result = connect.call(this, destination, ...rest);
    if (destination instanceof AudioDestinationNode) {
      const analyser = this.context.createAnalyser();
      analyser.fftSize = 4096;
      connect.call(this, analyser);
      taps.push(analyser);
    }
    return result;
  };
  // The loudest sample of the last 4096 sent out, and the audio clock.
  window.frontlineAudio = () => {
    const samples = new Float32Array(4096);
    let peak = 0;
    for (const analyser of taps) {
      analyser.getFloatTimeDomainData(samples);
      for (const v of samples) peak = Math.max(peak, Math.abs(v));
    }
    const context = taps[0]?.context;
    return { taps: taps.length, peak, time: context ? context.currentTime : 0, state: context?.state };
  };
  // The last 4096 samples sent out (the first tap's, mixed to one channel), the audio clock and
  // its sample rate.
  window.frontlineAudioSamples = () => {
    const samples = new Float32Array(4096);
    taps[0]?.getFloatTimeDomainData(samples);
    const context = taps[0]?.context;
    return { samples: [...samples], time: context ? context.currentTime : 0, rate: context ? context.sampleRate : 0 };
  };
})();`;

// Waits until the page's sound output has been non-silent (a sample of at least 1% of full
// scale) at an audio-clock time after `after` seconds; returns the reading.
export async function waitForMusic(page, seconds, after = 0) {
  return waitFor(`music (non-silent output after audio time ${after.toFixed(2)} s)`, seconds, async () => {
    const reading = await evaluate(page, "window.frontlineAudio()");
    return reading.time > after + 0.1 && reading.peak >= 0.01 && reading;
  });
}

// Waits for music as waitForMusic does, then for music again at least `span` seconds of audio
// time later: a stream that was filled once and then never fed again sounds for a tenth of a
// second at most, and must not pass for music.
export async function waitForLastingMusic(page, seconds, after = 0, span = 2) {
  const first = await waitForMusic(page, seconds, after);
  const later = await waitForMusic(page, seconds, first.time + span);
  return { first, later };
}
