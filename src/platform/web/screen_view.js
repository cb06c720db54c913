// Draws the console's cells: one element a row, one span for each run of
// cells in the same colours. Only text nodes are made from the cells, never
// markup. Colours are classes "f<n>" and "b<n>", whose rules are made from
// the program's own VGA palette.
const HueScreenView = (() => {
  // The main screen's attribute: background 0-7, bit 7 (blink) unused. The
  // side area's: bit 7 is a bright background.
  function coloursOf(attribute, side) {
    return { fg: attribute & 0x0f, bg: side ? (attribute >> 4) & 0x0f : (attribute >> 4) & 0x07 };
  }

  // The runs of one row of packed cells ((character << 8) | attribute).
  function runsOf(cells, side) {
    const runs = [];
    for (const cell of cells) {
      const { fg, bg } = coloursOf(cell & 0xff, side);
      const ch = String.fromCodePoint(cell >>> 8);
      const last = runs[runs.length - 1];
      if (last && last.fg === fg && last.bg === bg) {
        last.text += ch;
      } else {
        runs.push({ fg, bg, text: ch });
      }
    }
    return runs;
  }

  function paletteCss(rgbBytes) {
    let css = '';
    for (let n = 0; n < 16; ++n) {
      const [r, g, b] = rgbBytes.slice(3 * n, 3 * n + 3);
      const colour = `rgb(${r}, ${g}, ${b})`;
      css += `.f${n}{color:${colour}}.b${n}{background-color:${colour}}\n`;
    }
    return css;
  }

  // A grid of `rows` row elements in `container`.
  function createGrid(doc, container, rows) {
    const elements = [];
    for (let row = 0; row < rows; ++row) {
      const element = doc.createElement('div');
      element.className = 'row';
      container.appendChild(element);
      elements.push(element);
    }
    return {
      drawRow(row, cells, side) {
        const element = elements[row - 1];
        if (!element) return;
        const spans = runsOf(cells, side).map((run) => {
          const span = doc.createElement('span');
          span.className = `f${run.fg} b${run.bg}`;
          span.textContent = run.text;
          return span;
        });
        element.replaceChildren(...spans);
      },
      showRows(count) {
        elements.forEach((element, i) => {
          element.hidden = i >= count;
        });
      },
    };
  }

  return { coloursOf, runsOf, paletteCss, createGrid };
})();
if (typeof module !== 'undefined') module.exports = HueScreenView;
