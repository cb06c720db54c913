// gzip undone in JavaScript, for a browser without DecompressionStream
// (Safari before 16.4, Firefox before 113): the page carries its
// WebAssembly gzipped (make_page.py). A plain reading of deflate (RFC 1951),
// one bit at a time, as zlib's "puff" does: small rather than fast, as it
// runs only there. Damaged data throws, and so does a CRC-32 or a length
// that does not match gzip's trailer.
const HueInflate = (() => {
  // The base values and extra bits of lengths and distances (RFC 1951, 3.2.5).
  const kLengthBase = [3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35, 43, 51, 59,
    67, 83, 99, 115, 131, 163, 195, 227, 258];
  const kLengthExtra = [0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4,
    5, 5, 5, 5, 0];
  const kDistanceBase = [1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193, 257, 385,
    513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577];
  const kDistanceExtra = [0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10,
    11, 11, 12, 12, 13, 13];
  // The order in which a dynamic block gives its code lengths' code.
  const kCodeLengthOrder = [16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15];

  function damaged(what) {
    return new Error(`the packed program is damaged: ${what}`);
  }

  // A canonical Huffman code from its symbols' code lengths: how many codes
  // each length has, and the symbols in the order of their codes.
  function huffman(lengths) {
    const counts = new Uint16Array(16);
    for (const length of lengths) ++counts[length];
    counts[0] = 0;
    const offsets = new Uint16Array(16);
    for (let length = 1; length < 16; ++length) {
      offsets[length] = offsets[length - 1] + counts[length - 1];
    }
    const symbols = new Uint16Array(lengths.length);
    lengths.forEach((length, symbol) => {
      if (length) symbols[offsets[length]++] = symbol;
    });
    return { counts, symbols };
  }

  let fixedCodes = null;
  function fixed() {
    if (!fixedCodes) {
      const literals = new Array(288).fill(8, 0, 144).fill(9, 144, 256).fill(7, 256, 280)
        .fill(8, 280, 288);
      fixedCodes = { literals: huffman(literals), distances: huffman(new Array(30).fill(5)) };
    }
    return fixedCodes;
  }

  // The raw deflate data from `start` in `input`, into `output`, which has
  // the size the trailer gives; the bytes written.
  function inflateRaw(input, start, output) {
    let at = start;
    let bitBuffer = 0;
    let bitCount = 0;
    let written = 0;

    function bits(count) {
      let value = 0;
      for (let i = 0; i < count; ++i) {
        if (!bitCount) {
          if (at >= input.length) throw damaged('it ends early');
          bitBuffer = input[at++];
          bitCount = 8;
        }
        value |= (bitBuffer & 1) << i;
        bitBuffer >>= 1;
        --bitCount;
      }
      return value;
    }

    function decode(code) {
      let value = 0;
      let first = 0;
      let index = 0;
      for (let length = 1; length < 16; ++length) {
        value |= bits(1);
        const count = code.counts[length];
        if (value - first < count) return code.symbols[index + value - first];
        index += count;
        first = (first + count) << 1;
        value <<= 1;
      }
      throw damaged('a code that none has');
    }

    function put(byte) {
      if (written >= output.length) throw damaged('it is longer than its trailer says');
      output[written++] = byte;
    }

    function dynamic() {
      const literalCount = bits(5) + 257;
      const distanceCount = bits(5) + 1;
      const lengthCodeCount = bits(4) + 4;
      const lengthLengths = new Array(19).fill(0);
      for (let i = 0; i < lengthCodeCount; ++i) lengthLengths[kCodeLengthOrder[i]] = bits(3);
      const lengthCode = huffman(lengthLengths);
      const lengths = [];
      while (lengths.length < literalCount + distanceCount) {
        const symbol = decode(lengthCode);
        if (symbol < 16) {
          lengths.push(symbol);
          continue;
        }
        let repeated = 0;
        let times;
        if (symbol === 16) {
          if (!lengths.length) throw damaged('a repeat with nothing before it');
          repeated = lengths[lengths.length - 1];
          times = 3 + bits(2);
        } else {
          times = symbol === 17 ? 3 + bits(3) : 11 + bits(7);
        }
        if (lengths.length + times > literalCount + distanceCount) throw damaged('too many lengths');
        for (let i = 0; i < times; ++i) lengths.push(repeated);
      }
      return {
        literals: huffman(lengths.slice(0, literalCount)),
        distances: huffman(lengths.slice(literalCount)),
      };
    }

    let last = 0;
    while (!last) {
      last = bits(1);
      const type = bits(2);
      if (type === 0) {
        bitCount = 0;  // a stored block starts at the next byte
        if (at + 4 > input.length) throw damaged('it ends early');
        const length = input[at] | (input[at + 1] << 8);
        if ((length ^ 0xffff) !== (input[at + 2] | (input[at + 3] << 8))) {
          throw damaged('a stored block\'s length');
        }
        at += 4;
        if (at + length > input.length) throw damaged('it ends early');
        for (let i = 0; i < length; ++i) put(input[at++]);
        continue;
      }
      if (type === 3) throw damaged('a block of no known type');
      const codes = type === 1 ? fixed() : dynamic();
      for (;;) {
        const symbol = decode(codes.literals);
        if (symbol < 256) {
          put(symbol);
          continue;
        }
        if (symbol === 256) break;
        const lengthIndex = symbol - 257;
        if (lengthIndex >= kLengthBase.length) throw damaged('a length that none has');
        const length = kLengthBase[lengthIndex] + bits(kLengthExtra[lengthIndex]);
        const distanceIndex = decode(codes.distances);
        if (distanceIndex >= kDistanceBase.length) throw damaged('a distance that none has');
        const distance = kDistanceBase[distanceIndex] + bits(kDistanceExtra[distanceIndex]);
        if (distance > written) throw damaged('a distance before its start');
        for (let i = 0; i < length; ++i) put(output[written - distance]);
      }
    }
    return written;
  }

  let crcTable = null;
  function crc32(bytes) {
    if (!crcTable) {
      crcTable = new Uint32Array(256);
      for (let n = 0; n < 256; ++n) {
        let c = n;
        for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
        crcTable[n] = c;
      }
    }
    let crc = 0xffffffff;
    for (const byte of bytes) crc = crcTable[(crc ^ byte) & 0xff] ^ (crc >>> 8);
    return (crc ^ 0xffffffff) >>> 0;
  }

  // The bytes of the gzip member `input` (a Uint8Array).
  function gunzip(input) {
    if (input.length < 18 || input[0] !== 0x1f || input[1] !== 0x8b || input[2] !== 8) {
      throw damaged('it is not gzip');
    }
    const flags = input[3];
    let at = 10;
    if (flags & 4) at += 2 + (input[at] | (input[at + 1] << 8));  // extra field
    if (flags & 8) while (at < input.length && input[at++]);  // file name
    if (flags & 16) while (at < input.length && input[at++]);  // comment
    if (flags & 2) at += 2;  // header CRC
    const end = input.length - 8;
    const word = (i) => (input[i] | (input[i + 1] << 8) | (input[i + 2] << 16) | (input[i + 3] << 24)) >>> 0;
    const output = new Uint8Array(word(end + 4));
    if (at > end || inflateRaw(input, at, output) !== output.length) {
      throw damaged('it is shorter than its trailer says');
    }
    if (crc32(output) !== word(end)) throw damaged('its CRC-32');
    return output;
  }

  return { gunzip };
})();
if (typeof module !== 'undefined') module.exports = HueInflate;
