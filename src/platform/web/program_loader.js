// The program's WebAssembly is in the page gzipped, as base64 (make_page.py):
// a third of what emscripten's own base64 of it took. It is inflated here
// by the browser's DecompressionStream, or by HueInflate where a browser
// has none, and instantiated for emscripten's glue (Module.instantiateWasm
// in page.js).
const HueProgramLoader = (() => {
  function fromBase64(text) {
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  // The bytes of the gzip member `packed`; `Decompression` is the browser's
  // DecompressionStream, undefined where it has none.
  async function inflate(packed, Decompression, inflater) {
    if (typeof Decompression !== 'function') return inflater.gunzip(packed);
    const stream = new Blob([packed]).stream().pipeThrough(new Decompression('gzip'));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  }

  // The program's instance, from the base64 `text` of its gzipped
  // WebAssembly, with emscripten's `imports`.
  async function instantiate(text, imports, Decompression, inflater) {
    const wasm = await inflate(fromBase64(text), Decompression, inflater);
    return (await WebAssembly.instantiate(wasm, imports)).instance;
  }

  return { fromBase64, inflate, instantiate };
})();
if (typeof module !== 'undefined') module.exports = HueProgramLoader;
