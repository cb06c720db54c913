// The session's colours in the page's local storage, so that a closed tab or
// a reload loses no edit: the 116 bytes of the colour file as hexadecimal
// text, with the time they were kept. What is read back is checked, as any
// stored text may have been changed by someone else.
const HueSessionStore = (() => {
  const kKey = 'huecrafterium.colours';
  const kSize = 116;

  function hex(bytes) {
    return Array.from(bytes, (b) => b.toString(16).padStart(2, '0')).join('');
  }

  // False when the storage refuses (full, or switched off).
  function keep(storage, bytes, time) {
    try {
      storage.setItem(kKey, JSON.stringify({ colours: hex(bytes), time }));
      return true;
    } catch (error) {
      return false;
    }
  }

  // { bytes, time } of the kept colours, or null.
  function kept(storage) {
    let entry;
    try {
      entry = JSON.parse(storage.getItem(kKey));
    } catch (error) {
      return null;
    }
    if (!entry || typeof entry.colours !== 'string' || !/^[0-9a-f]*$/.test(entry.colours)) return null;
    if (entry.colours.length !== 2 * kSize) return null;
    const bytes = new Uint8Array(kSize);
    for (let i = 0; i < kSize; ++i) bytes[i] = parseInt(entry.colours.substr(2 * i, 2), 16);
    const time = Number.isFinite(entry.time) ? entry.time : 0;
    return { bytes, time };
  }

  function forget(storage) {
    try {
      storage.removeItem(kKey);
    } catch (error) {
      // Nothing kept, nothing to forget.
    }
  }

  function same(a, b) {
    return a.length === b.length && a.every((value, i) => value === b[i]);
  }

  return { keep, kept, forget, same, kKey };
})();
if (typeof module !== 'undefined') module.exports = HueSessionStore;
