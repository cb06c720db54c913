// The page's files. There is no current folder in a browser: "Kelvar.Col"
// is the file that the user opened (the file chooser, or a file dropped on
// the page), read again from disk on every read where the browser gave a
// handle to it. A write goes back to that file through the File System
// Access API where the browser allows it and the file is a colour file (a
// document opened by mistake is never replaced), and is otherwise given as
// a download under the program's name for the file.
const HuePageFiles = (() => {
  // A read that the browser never finishes (a device, a file on a stalled
  // network share) ends as no bytes, so the editor never hangs on it.
  const kReadTimeoutMs = 3000;

  function withTimeout(promise, ms) {
    return Promise.race([promise, new Promise((resolve) => setTimeout(() => resolve(null), ms))]);
  }

  async function readBlobStart(blob, max) {
    // Only the start is read, whatever the size of the file.
    return new Uint8Array(await blob.slice(0, max).arrayBuffer());
  }

  // A write back waits this long for the browser's permission prompt to be
  // answered; after that the bytes come as a download, so that the editor
  // never waits on a prompt that nobody answers (headless browsers show none).
  // A prompt that is still open holds the keyboard until it is answered, and
  // a late answer writes nothing: the bytes have come as a download.
  const kWriteTimeoutMs = 30000;

  // `download(name, bytes)` gives bytes as a download; `onPrompt(state,
  // label)` hears of the browser's permission prompt: 'open', then
  // 'answered', or 'timed out' and 'answered' once the user answers it.
  function create(download, readTimeoutMs = kReadTimeoutMs, onPrompt = () => {}) {
    const entries = new Map();
    const files = { read, judge, write, open, label, lastError: '', writeTimeoutMs: kWriteTimeoutMs };

    async function readEntry(entry, max) {
      if (entry.handle) return readBlobStart(await entry.handle.getFile(), max);
      if (entry.bytes) return entry.bytes.slice(0, max);
      return readBlobStart(entry.file, max);
    }

    // The first `max` bytes of the file, or null when there is none or it
    // cannot be read.
    async function read(name, max) {
      const entry = entries.get(name);
      if (!entry) return null;
      try {
        return await withTimeout(readEntry(entry, max), readTimeoutMs);
      } catch (error) {
        return null;
      }
    }

    // True once the bytes are in the file; false when the permission was
    // refused, or came after `expired()` (too late: they came as a
    // download).
    async function writeToHandle(handle, bytes, label, expired) {
      const mode = { mode: 'readwrite' };
      const granted = handle.queryPermission && (await handle.queryPermission(mode)) === 'granted';
      if (!granted && handle.requestPermission) {
        onPrompt('open', label);
        let permission;
        try {
          permission = await handle.requestPermission(mode);
        } finally {
          onPrompt('answered', label);
        }
        if (permission !== 'granted' || expired()) return false;
      }
      const writable = await handle.createWritable();
      await writable.write(bytes);
      await writable.close();
      return true;
    }

    // The program's verdict on what the last read of `name` gave: a colour
    // file or not. Only a colour file is ever written back.
    function judge(name, isColourFile) {
      const entry = entries.get(name);
      if (entry) entry.colourFile = isColourFile;
    }

    function mayWriteBack(entry) {
      return Boolean(entry && entry.handle && entry.handle.createWritable && entry.colourFile === true);
    }

    // Whether the bytes were written back within the time allowed.
    async function writeBack(entry, bytes) {
      let timedOut = false;
      const attempt = writeToHandle(entry.handle, bytes, entry.label, () => timedOut).catch(() => false);
      const done = await withTimeout(attempt, files.writeTimeoutMs);
      if (done === null) {
        timedOut = true;
        onPrompt('timed out', entry.label);
        return false;
      }
      return done;
    }

    // Null when written back or given as a download; a reason otherwise.
    async function write(name, bytes) {
      const entry = entries.get(name);
      // Refused, failed or unanswered: the bytes come as a download.
      if (mayWriteBack(entry) && (await writeBack(entry, bytes))) return null;
      download(name, bytes);
      // As a file on disk would: L reads what S wrote.
      entries.set(name, { bytes: bytes.slice(), label: entry ? entry.label : name });
      return null;
    }

    // `source`: { file, handle, bytes, label }; any may be missing. It is
    // no colour file until a read says so.
    function open(name, source) {
      entries.set(name, { ...source, colourFile: null });
    }

    function label(name) {
      const entry = entries.get(name);
      return entry ? entry.label : null;
    }

    return files;
  }

  return { create };
})();
if (typeof module !== 'undefined') module.exports = HuePageFiles;
