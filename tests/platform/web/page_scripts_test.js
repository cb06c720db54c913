// The web page's pure scripts, run by node: keys, layout, mouse, the kept
// colours, the page's files, the view's runs of cells, the input queue and
// the beep, and the inflating of the program.
// Usage: node page_scripts_test.js DIRECTORY-OF-THE-SCRIPTS
const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');

const dir = process.argv[2] || path.join(__dirname, '../../../src/platform/web');
const HueKeys = require(path.join(dir, 'keys.js'));
const HueLayout = require(path.join(dir, 'layout.js'));
const HueMouse = require(path.join(dir, 'mouse.js'));
const HueSessionStore = require(path.join(dir, 'session_store.js'));
const HuePageFiles = require(path.join(dir, 'page_files.js'));
const HueScreenView = require(path.join(dir, 'screen_view.js'));
const HueInputQueue = require(path.join(dir, 'input_queue.js'));
const HueBeeper = require(path.join(dir, 'beeper.js'));
const HueInflate = require(path.join(dir, 'inflate.js'));
const HueProgramLoader = require(path.join(dir, 'program_loader.js'));
const zlib = require('node:zlib');

function keyEvent(key, modifiers = {}) {
  return {
    key,
    ctrlKey: false, altKey: false, metaKey: false, isComposing: false,
    getModifierState: (name) => name === 'AltGraph' && Boolean(modifiers.altGraph),
    ...modifiers,
  };
}

test('keys: the editor\'s keys as PC codes, the rest left to the browser', () => {
  const cases = [
    [keyEvent('ArrowUp'), [0, 0x48]],
    [keyEvent('ArrowDown'), [0, 0x50]],
    [keyEvent('ArrowLeft'), [0, 0x4b]],
    [keyEvent('ArrowRight'), [0, 0x4d]],
    [keyEvent('Enter'), [0x0d]],
    [keyEvent('Escape'), [0x1b]],
    [keyEvent('Backspace'), [0x08]],
    [keyEvent('s'), [0x73]],
    [keyEvent('S', { shiftKey: true }), [0x53]],
    [keyEvent('h'), [0x68]],
    [keyEvent(' '), [0x20]],
    [keyEvent('~'), [0x7e]],
    // AltGr gives characters with Ctrl and Alt set on some systems.
    [keyEvent('@', { ctrlKey: true, altKey: true, altGraph: true }), [0x40]],
    // The PC's other keys, which the editor refuses with a beep.
    [keyEvent('Home'), [0, 0x47]],
    [keyEvent('End'), [0, 0x4f]],
    [keyEvent('PageUp'), [0, 0x49]],
    [keyEvent('PageDown'), [0, 0x51]],
    [keyEvent('Insert'), [0, 0x52]],
    [keyEvent('Delete'), [0, 0x53]],
    [keyEvent('F1'), [0, 0x3b]],
    [keyEvent('F10'), [0, 0x44]],
    // The browser's own keys.
    [keyEvent('F11'), null],
    [keyEvent('F12'), null],
    [keyEvent('r', { ctrlKey: true }), null],
    [keyEvent('+', { ctrlKey: true }), null],
    [keyEvent('Tab'), null],
    [keyEvent('Tab', { ctrlKey: true }), null],
    [keyEvent('F5'), null],
    [keyEvent('ArrowLeft', { altKey: true }), null],
    [keyEvent('l', { metaKey: true }), null],
    [keyEvent('Shift', { shiftKey: true }), null],
    // Characters the PC keyboard has not, and text still being composed.
    [keyEvent('é'), null],
    [keyEvent('€'), null],
    [keyEvent('a', { isComposing: true }), null],
  ];
  for (const [event, codes] of cases) {
    assert.deepEqual(HueKeys.codesFor(event), codes, JSON.stringify(event));
  }
});

test('layout: cells keep their shape and the sample stands beside the screen where there is room', () => {
  const ratio = (f) => f.cellWidth / f.cellHeight;
  const shape = 1233 / (1901 + 483);
  const cases = [
    // width, height, rows, side in use -> cell height, side shown
    [1400, 1000, 50, true, 20, true],
    [1400, 1000, 50, false, 20, false],
    [900, 1200, 50, true, 21, false],   // width limits: the sample stays out
    [900, 1000, 25, false, 21, false],
    [1400, 1000, 25, true, 33, false],  // the closing screen has no sample
    [100, 100, 50, true, 4, false],     // never below 4 pixels
  ];
  for (const [width, height, rows, side, cellHeight, shown] of cases) {
    const f = HueLayout.fit(width, height, rows, side);
    const label = `${width}x${height} ${rows} rows`;
    assert.equal(f.cellHeight, cellHeight, label);
    assert.equal(f.showSide, shown, label);
    assert.ok(Math.abs(ratio(f) - shape) < 1e-9, label);
    const columns = shown ? 120 : 80;
    if (cellHeight > 4) {
      assert.ok(f.cellWidth * columns <= width && f.cellHeight * rows <= height, label);
    }
  }
});

test('layout: cells no smaller than asked, larger than the room then', () => {
  const f = HueLayout.fit(600, 500, 50, true, 11);
  assert.equal(f.cellHeight, 11);
  assert.equal(f.showSide, false, 'the sample would not fit beside');
  assert.equal(HueLayout.fit(600, 500, 50, true).cellHeight, 10);
  assert.equal(HueLayout.fit(1400, 1000, 50, true, 11).cellHeight, 20, 'room for more');
});

test('mouse: cells under the pointer, the encoding the program reads, wheel notches', () => {
  assert.deepEqual(HueMouse.cellAt(0, 0, 10, 20, 80, 50), { column: 1, row: 1 });
  assert.deepEqual(HueMouse.cellAt(799.9, 999.9, 10, 20, 80, 50), { column: 80, row: 50 });
  assert.deepEqual(HueMouse.cellAt(15, 45, 10, 20, 80, 50), { column: 2, row: 3 });
  assert.equal(HueMouse.cellAt(800, 10, 10, 20, 80, 50), null);
  assert.equal(HueMouse.cellAt(10, 1000, 10, 20, 80, 50), null);
  assert.equal(HueMouse.cellAt(-1, 10, 10, 20, 80, 50), null);

  // console/mouse.h: flag bit 29, action in bits 20-27, column 10-19, row 0-9.
  const code = HueMouse.encode(HueMouse.kClick, 120, 50);
  assert.equal(code, (1 << 29) | (1 << 20) | (120 << 10) | 50);
  assert.equal((code >> 20) & 0xff, 1);
  assert.equal((code >> 10) & 0x3ff, 120);
  assert.equal(code & 0x3ff, 50);

  assert.deepEqual(HueMouse.wheelNotches(0, 100, 0), { notches: 1, rest: 0 });
  assert.deepEqual(HueMouse.wheelNotches(0, -300, 0), { notches: -3, rest: 0 });
  assert.deepEqual(HueMouse.wheelNotches(0, 3, 1), { notches: 1, rest: 0 });
  assert.deepEqual(HueMouse.wheelNotches(0, 1, 2), { notches: 1, rest: 0 });
  // A trackpad's small steps add up.
  let turned = { notches: 0, rest: 0 };
  let notches = 0;
  for (let i = 0; i < 10; ++i) {
    turned = HueMouse.wheelNotches(turned.rest, 25, 0);
    notches += turned.notches;
  }
  assert.equal(notches, 2);
});

test('mouse: the scale that makes a value cell a finger\'s target', () => {
  // A phone's 80 columns in 390 px: cells 4.6 x 9 px.
  const phone = HueMouse.fingerScale(4.65, 9);
  assert.ok(phone * 9 >= 44 && phone * 2 * 4.65 >= 44, `${phone}`);
  assert.ok(phone * 9 < 45, 'no larger than it must be');
  // Cells whose width is the smaller side.
  assert.equal(HueMouse.fingerScale(11, 50), 2);
  // A desktop's cells large enough already.
  assert.equal(HueMouse.fingerScale(30, 50), 1);
});

function fakeStorage(full = false) {
  const items = new Map();
  return {
    items,
    getItem: (key) => (items.has(key) ? items.get(key) : null),
    setItem: (key, value) => {
      if (full) throw new Error('QuotaExceededError');
      items.set(key, String(value));
    },
    removeItem: (key) => items.delete(key),
  };
}

test('session store: the colours come back as kept; anything else stored is no colours', () => {
  const storage = fakeStorage();
  const bytes = Uint8Array.from({ length: 116 }, (_, i) => (i * 37) & 0xff);
  assert.equal(HueSessionStore.kept(storage), null);
  assert.ok(HueSessionStore.keep(storage, bytes, 1234));
  const kept = HueSessionStore.kept(storage);
  assert.deepEqual(Array.from(kept.bytes), Array.from(bytes));
  assert.equal(kept.time, 1234);
  HueSessionStore.forget(storage);
  assert.equal(HueSessionStore.kept(storage), null);

  const bad = [
    'not json', 'null', '{}', '{"colours": 5}', '{"colours": "zz"}',
    JSON.stringify({ colours: '00'.repeat(115) }),
    JSON.stringify({ colours: '00'.repeat(117) }),
    JSON.stringify({ colours: '<img src=x onerror=alert(1)>' }),
  ];
  for (const text of bad) {
    storage.items.set(HueSessionStore.kKey, text);
    assert.equal(HueSessionStore.kept(storage), null, text);
  }
  // A full or refused storage is no failure of the page.
  assert.equal(HueSessionStore.keep(fakeStorage(true), bytes, 1), false);
  // No storage at all (site data switched off): nothing kept, nothing thrown.
  assert.equal(HueSessionStore.keep(null, bytes, 1), false);
  assert.equal(HueSessionStore.kept(null), null);
  HueSessionStore.forget(null);
});

function blobOf(bytes) {
  return new Blob([Uint8Array.from(bytes)]);
}

test('page files: reads give the start of the file, writes go back or come as downloads', async () => {
  const downloads = [];
  const files = HuePageFiles.create((name, bytes) => downloads.push([name, Array.from(bytes)]), 50);
  assert.equal(await files.read('Kelvar.Col', 116), null);

  // Only the start of a large file is read.
  const big = new Uint8Array(5 * 1024 * 1024).fill(7);
  files.open('Kelvar.Col', { file: new Blob([big]), label: 'big.bin' });
  const start = await files.read('Kelvar.Col', 116);
  assert.equal(start.length, 116);
  assert.equal(files.label('Kelvar.Col'), 'big.bin');

  // A file that cannot be read, or never answers, is no bytes.
  files.open('Kelvar.Col', { file: { slice: () => ({ arrayBuffer: () => Promise.reject(new Error('gone')) }) } });
  assert.equal(await files.read('Kelvar.Col', 116), null);
  files.open('Kelvar.Col', { file: { slice: () => ({ arrayBuffer: () => new Promise(() => {}) }) } });
  assert.equal(await files.read('Kelvar.Col', 116), null);

  // Without a handle: a download, and L then reads what S wrote.
  files.open('Kelvar.Col', { file: blobOf([1, 2, 3]), label: 'mine.col' });
  assert.equal(await files.write('Kelvar.Col', Uint8Array.from([9, 8, 7])), null);
  assert.deepEqual(downloads, [['Kelvar.Col', [9, 8, 7]]]);
  assert.deepEqual(Array.from(await files.read('Kelvar.Col', 116)), [9, 8, 7]);

  // With a handle that may be written: back to the file, no download.
  let onDisk = [1, 2, 3];
  const handle = {
    permission: 'granted',
    getFile: async () => blobOf(onDisk),
    requestPermission: async () => handle.permission,
    createWritable: async () => {
      let written = [];
      return { write: async (b) => { written = Array.from(b); }, close: async () => { onDisk = written; } };
    },
  };
  // Until a read has found a colour file in it, the file is left alone.
  downloads.length = 0;
  files.open('Kelvar.Col', { file: blobOf(onDisk), handle, label: 'disk.col' });
  assert.equal(await files.write('Kelvar.Col', Uint8Array.from([4, 5])), null);
  assert.deepEqual(onDisk, [1, 2, 3]);
  assert.deepEqual(downloads, [['Kelvar.Col', [4, 5]]]);
  for (const [verdicts, writtenBack] of [[[false], false], [[true, false], false], [[true], true]]) {
    downloads.length = 0;
    onDisk = [1, 2, 3];
    files.open('Kelvar.Col', { file: blobOf(onDisk), handle, label: 'disk.col' });
    for (const isColourFile of verdicts) files.judge('Kelvar.Col', isColourFile);
    assert.equal(await files.write('Kelvar.Col', Uint8Array.from([4, 5])), null);
    assert.deepEqual(onDisk, writtenBack ? [4, 5] : [1, 2, 3], JSON.stringify(verdicts));
    assert.deepEqual(downloads, writtenBack ? [] : [['Kelvar.Col', [4, 5]]], JSON.stringify(verdicts));
  }
  // A colour file, written back: no download.
  downloads.length = 0;
  files.open('Kelvar.Col', { file: blobOf(onDisk), handle, label: 'disk.col' });
  files.judge('Kelvar.Col', true);
  assert.equal(await files.write('Kelvar.Col', Uint8Array.from([4, 5])), null);
  assert.deepEqual(onDisk, [4, 5]);
  assert.deepEqual(downloads, []);
  onDisk = [6];  // changed on disk since: L reads the disk
  assert.deepEqual(Array.from(await files.read('Kelvar.Col', 116)), [6]);

  // Permission refused: a download instead.
  handle.permission = 'denied';
  assert.equal(await files.write('Kelvar.Col', Uint8Array.from([1])), null);
  assert.deepEqual(downloads, [['Kelvar.Col', [1]]]);
  assert.deepEqual(onDisk, [6]);

  // A prompt that nobody answers ends in a download.
  handle.requestPermission = () => new Promise(() => {});
  files.writeTimeoutMs = 50;
  downloads.length = 0;
  assert.equal(await files.write('Kelvar.Col', Uint8Array.from([2])), null);
  assert.deepEqual(downloads, [['Kelvar.Col', [2]]]);

  // The autosave is always a download.
  downloads.length = 0;
  assert.equal(await files.write('AutoSave.Col', Uint8Array.from([3])), null);
  assert.deepEqual(downloads, [['AutoSave.Col', [3]]]);
});

test('page files: the permission prompt is heard of, and a late grant writes nothing', async () => {
  const downloads = [];
  const prompts = [];
  const files = HuePageFiles.create((name, bytes) => downloads.push([name, Array.from(bytes)]), 50,
    (state, label) => prompts.push([state, label]));
  let onDisk = [1];
  let answer = null;
  const handle = {
    queryPermission: async () => 'prompt',
    getFile: async () => blobOf(onDisk),
    requestPermission: () => new Promise((resolve) => { answer = resolve; }),
    createWritable: async () => ({ write: async (b) => { onDisk = Array.from(b); }, close: async () => {} }),
  };
  files.open('Kelvar.Col', { file: blobOf(onDisk), handle, label: 'disk.col' });
  files.judge('Kelvar.Col', true);
  files.writeTimeoutMs = 50;
  assert.equal(await files.write('Kelvar.Col', Uint8Array.from([2])), null);
  assert.deepEqual(downloads, [['Kelvar.Col', [2]]]);
  assert.deepEqual(prompts, [['open', 'disk.col'], ['timed out', 'disk.col']]);
  answer('granted');
  await new Promise((resolve) => setTimeout(resolve, 20));
  assert.deepEqual(prompts.map(([state]) => state), ['open', 'timed out', 'answered']);
  assert.deepEqual(onDisk, [1], 'the late grant wrote the bytes that came as a download');

  // Already granted: no prompt.
  prompts.length = 0;
  handle.queryPermission = async () => 'granted';
  files.open('Kelvar.Col', { file: blobOf(onDisk), handle, label: 'disk.col' });
  files.judge('Kelvar.Col', true);
  assert.equal(await files.write('Kelvar.Col', Uint8Array.from([3])), null);
  assert.deepEqual(onDisk, [3]);
  assert.deepEqual(prompts, []);
});

test('screen view: runs of cells in one colour, the two areas\' attributes, the palette', () => {
  const cell = (ch, attr) => (ch.codePointAt(0) << 8) | attr;
  const runs = HueScreenView.runsOf([cell('┌', 0x7f), cell('─', 0x7f), cell('A', 0x0e), cell('▒', 0x8e)], false);
  // Bit 7 of the screen's attribute is blink, which is not shown.
  assert.deepEqual(runs, [
    { fg: 15, bg: 7, text: '┌─' },
    { fg: 14, bg: 0, text: 'A▒' },
  ]);
  // In the side area bit 7 is a bright background.
  assert.deepEqual(HueScreenView.runsOf([cell('x', 0xf1)], true), [{ fg: 1, bg: 15, text: 'x' }]);
  const css = HueScreenView.paletteCss(Uint8Array.from({ length: 48 }, (_, i) => (i === 18 ? 0xaa : i === 19 ? 0x55 : 0)));
  assert.match(css, /\.f6\{color:rgb\(170, 85, 0\)\}\.b6\{background-color:rgb\(170, 85, 0\)\}/);
  assert.match(css, /\.f0\{color:rgb\(0, 0, 0\)\}/);
});

test('input queue: what waits is taken first, a sleeping program is woken once per input', () => {
  let firstWaits = 0;
  const input = HueInputQueue.create(() => ++firstWaits);
  assert.equal(input.take(), -1);
  input.push(0, 0x50);  // Down, before the program waits
  const woken = [];
  input.wait((code) => woken.push(code));
  assert.deepEqual(woken, [0]);
  assert.equal(input.take(), 0x50);
  assert.equal(input.take(), -1);
  input.wait((code) => woken.push(code));
  assert.deepEqual(woken, [0], 'asleep until the next input');
  input.push(0x0d, 0x1b);
  assert.deepEqual(woken, [0, 0x0d], 'woken with the first only');
  input.push(0x41);
  assert.deepEqual(woken, [0, 0x0d], 'a wake-up is called once');
  assert.deepEqual([input.take(), input.take(), input.take()], [0x1b, 0x41, -1]);
  assert.equal(firstWaits, 1);
  // Once the session has ended nothing is taken or woken.
  input.wait((code) => woken.push(code));
  input.close();
  input.push(0x20);
  assert.equal(input.take(), -1);
  assert.deepEqual(woken, [0, 0x0d]);
});

function fakeAudio(state) {
  const log = [];
  const context = {
    state,
    currentTime: 2,
    destination: {},
    resume() { context.state = 'running'; log.push('resume'); },
    createGain: () => ({ gain: {}, connect() {} }),
    createOscillator: () => ({
      frequency: {},
      connect() {},
      start: (at) => log.push(['start', context.currentTime === at]),
      stop: (at) => log.push(['stop', at]),
    }),
  };
  return { context, log };
}

test('beep: silent before the page was clicked or typed into, then the tone for its delay', () => {
  const audio = fakeAudio('suspended');
  let made = 0;
  const beeper = HueBeeper.create(() => { ++made; return audio.context; });
  beeper.start(300);
  beeper.stop(50);
  assert.deepEqual(beeper.played, [{ frequency: 300, ms: 50, sounded: false }]);
  assert.equal(made, 0);
  beeper.unlock();
  beeper.unlock();
  assert.equal(made, 1);
  beeper.start(300);
  beeper.stop(50);
  assert.deepEqual(beeper.played[1], { frequency: 300, ms: 50, sounded: true });
  assert.deepEqual(audio.log, ['resume', ['start', true], ['stop', 2.05]]);
  // Made ahead of the first key, which then only resumes it.
  const ahead = fakeAudio('suspended');
  let madeAhead = 0;
  const prepared = HueBeeper.create(() => { ++madeAhead; return ahead.context; });
  prepared.prepare();
  assert.equal(madeAhead, 1);
  assert.deepEqual(ahead.log, []);
  prepared.unlock();
  assert.equal(madeAhead, 1);
  assert.deepEqual(ahead.log, ['resume']);
  // A browser without Web Audio stays silent.
  const none = HueBeeper.create(() => { throw new Error('no AudioContext'); });
  none.prepare();
  none.unlock();
  none.start(300);
  none.stop(50);
  assert.deepEqual(none.played, [{ frequency: 300, ms: 50, sounded: false }]);
});

// Bytes that deflate codes in every way: text that repeats near and far
// (past 32 KB back), noise that does not repeat, long runs.
function mixedBytes() {
  const parts = [];
  let seed = 7;
  const noise = Buffer.alloc(5000);
  for (let i = 0; i < noise.length; ++i) {
    seed = (seed * 1103515245 + 12345) >>> 0;
    noise[i] = seed >>> 24;
  }
  const text = Buffer.from('Kelvarnstoke(tm) Huecrafterium: the colours of every screen. '.repeat(40));
  parts.push(text, noise, Buffer.alloc(40000, 0x20), noise, text, Buffer.alloc(300, 0xc4));
  return Buffer.concat(parts);
}

// `first` in stored blocks, then `second` compressed, in one gzip member.
function storedThenCompressed(first, second) {
  return new Promise((resolve, reject) => {
    const gzip = zlib.createGzip({ level: 0 });
    const chunks = [];
    gzip.on('data', (chunk) => chunks.push(chunk));
    gzip.on('end', () => resolve(Buffer.concat(chunks)));
    gzip.on('error', reject);
    gzip.write(first);
    gzip.flush(zlib.constants.Z_SYNC_FLUSH, () => {
      gzip.params(9, zlib.constants.Z_DEFAULT_STRATEGY, () => gzip.end(second));
    });
  });
}

test('inflate: every kind of deflate block, as zlib writes it, comes back byte for byte', async () => {
  const bytes = mixedBytes();
  const mixed = await storedThenCompressed(bytes.subarray(0, 7001), bytes.subarray(7001));
  assert.deepEqual(Buffer.from(HueInflate.gunzip(new Uint8Array(mixed))), bytes, 'stored, then codes');
  const cases = [
    ['stored blocks', zlib.gzipSync(bytes, { level: 0 })],
    ['fixed codes', zlib.gzipSync(bytes, { strategy: zlib.constants.Z_FIXED })],
    ['dynamic codes', zlib.gzipSync(bytes, { level: 9 })],
    ['runs only', zlib.gzipSync(bytes, { strategy: zlib.constants.Z_RLE })],
    ['codes alone', zlib.gzipSync(bytes, { strategy: zlib.constants.Z_HUFFMAN_ONLY })],
    ['nothing', zlib.gzipSync(Buffer.alloc(0))],
  ];
  for (const [name, packed] of cases) {
    assert.deepEqual(Buffer.from(HueInflate.gunzip(new Uint8Array(packed))), packed.length > 20
      ? bytes : Buffer.alloc(0), name);
  }
});

test('inflate: damaged data is refused, never taken for the program', () => {
  const packed = zlib.gzipSync(mixedBytes());
  const changed = (at, value) => {
    const copy = Buffer.from(packed);
    copy[at] = value ?? copy[at] ^ 0x10;
    return copy;
  };
  const cases = [
    ['not gzip', changed(0, 0)],
    ['a changed byte', changed(packed.length >> 1)],
    ['a changed CRC-32', changed(packed.length - 6)],
    ['a longer length in the trailer', changed(packed.length - 3)],
    ['cut short', packed.subarray(0, packed.length >> 1)],
    ['nothing', Buffer.alloc(0)],
  ];
  for (const [name, bytes] of cases) {
    assert.throws(() => HueInflate.gunzip(new Uint8Array(bytes)), /the packed program is damaged/, name);
  }
});

test('program loader: the same WebAssembly through the browser\'s DecompressionStream or without', async () => {
  // The smallest module that exports something: a function that returns 42.
  const wasm = Buffer.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0, 1, 5, 1, 0x60, 0, 1, 0x7f, 3, 2, 1, 0,
    7, 8, 1, 4, 0x6b, 0x65, 0x79, 0x73, 0, 0, 10, 6, 1, 4, 0, 0x41, 42, 0x0b]);
  const text = zlib.gzipSync(wasm, { level: 9 }).toString('base64');
  assert.deepEqual(Buffer.from(HueProgramLoader.fromBase64(text)), zlib.gzipSync(wasm, { level: 9 }));
  for (const Decompression of [DecompressionStream, undefined]) {
    const instance = await HueProgramLoader.instantiate(text, {}, Decompression, HueInflate);
    assert.equal(instance.exports.keys(), 42, String(Decompression));
  }
  await assert.rejects(HueProgramLoader.instantiate(text.slice(0, 20), {}, undefined, HueInflate),
    /the packed program is damaged/);
});
