// A data file that does not come as it should is never waited for for ever: the page names it on
// the console, and the game reaches its title menu. One page, a server that answers a few of the
// troops' pictures (which the game opens before its menu, and which the menu does not show) the
// ways a bad network does, and a file system that refuses some writes:
//   held open once     the first answer never brings a byte: after the page's limit on silence
//                      the file is fetched again, and this time it comes (named, not missing);
//   cut midway always  every answer breaks off halfway: tried a few times, then named missing,
//                      by the page and then by the game with its desktop words;
//   not writable, after the game started   named missing the same way;
//   not writable, before the game started  (the win picture, fetched beside the code, whose
//                      answer the server lets end before it sends the code) the same way.
// Whether each refused write came before or after the game started is checked too, so that the
// two cases cannot pass for each other.
import { runTest, waitForPicture, waitFor, evaluate, fail } from "./lib.mjs";

const HELD = "img_curto1.png";
const CUT = "img_longo1.png";
const UNWRITABLE_LATE = "img_suporte1.png";
const UNWRITABLE_EARLY = "img_ganhou.png";

// Before the page's scripts: writes of the two unwritable files fail, as a full file system's
// would (emscripten's FS object, wrapped as the runtime assigns it).
const REFUSE_WRITES = `
Object.defineProperty(window, "FS", { configurable: true, set(fs) {
  delete window.FS;
  const write = fs.write;
  window.frontlineRefused = {};
  fs.write = function (stream, ...rest) {
    const name = String(stream.path).slice(1);
    if (name === "${UNWRITABLE_LATE}" || name === "${UNWRITABLE_EARLY}") {
      // emscripten marks the run started just before main.
      frontlineRefused[name] = Module.calledRun ? "after" : "before";
      throw new Error("no space left");
    }
    return write.call(this, stream, ...rest);
  };
  window.FS = fs;
} });`;

let earlyAnswered;
const earlyDone = new Promise(done => { earlyAnswered = done; });

function delivery(path, nth) {
  if (path === `/data/${HELD}` && nth === 1) return { hold: new Promise(() => {}) };
  if (path === `/data/${CUT}`) return { cutAfter: 2000 };
  if (path === `/data/${UNWRITABLE_EARLY}`) return { sent: earlyAnswered };
  if (path === "/frontline.wasm") return { hold: earlyDone };
  return null;
}

const missingWords = name => `frontline: data file "${name}" is missing`;

await runTest("web data files", async page => {
  await waitForPicture(page, "img_menu.png", 120);
  const lines = page.console;
  const problems = [];
  // file, what the page must have said, whether the game names it missing
  const CASES = [
    [HELD, "nothing came for", false],
    [CUT, `could not get data/${CUT}`, true],
    [UNWRITABLE_LATE, `could not get data/${UNWRITABLE_LATE}: cannot write it`, true],
    [UNWRITABLE_EARLY, `could not get data/${UNWRITABLE_EARLY}: cannot write it`, true],
  ];
  for (const [file, said, missing] of CASES) {
    if (!lines.some(l => l.includes(file) && l.includes(said))) problems.push(`${file}: the page did not say "${said}"`);
    if (missing && !(await waitFor(`the game naming ${file}`, 30, async () => lines.some(l => l.includes(missingWords(file))))))
      problems.push(`${file}: the game did not name it missing`);
    if (!missing && lines.some(l => l.includes(missingWords(file)))) problems.push(`${file}: named missing, though its second answer came`);
  }
  const refused = await evaluate(page, "window.frontlineRefused");
  if (refused[UNWRITABLE_EARLY] !== "before") problems.push(`${UNWRITABLE_EARLY}: its write was refused ${refused[UNWRITABLE_EARLY] ?? "never"}, not before the game started`);
  if (refused[UNWRITABLE_LATE] !== "after") problems.push(`${UNWRITABLE_LATE}: its write was refused ${refused[UNWRITABLE_LATE] ?? "never"}, not after the game started`);
  const cuts = page.requests.filter(r => r.path === `/data/${CUT}`).length;
  if (cuts < 2) problems.push(`${CUT} was asked for ${cuts} times: a broken answer is tried again`);
  if (problems.length) fail(problems.join("; "));
  for (const [file, said] of CASES) console.log(`${file}: ${lines.find(l => l.includes(file) && l.includes(said))}`);
  console.log(`the title menu came; ${CUT} was asked for ${cuts} times`);
}, { beforeLoad: REFUSE_WRITES, delivery });
