// The page around the program: the console's view, its keys, mouse and
// beep, the colour file, and the session's colours in local storage. The
// program's half (web_backend.cpp, files.cpp) calls into HuePage.
const HuePage = (() => {
  const doc = document;
  const byId = (id) => doc.getElementById(id);
  const status = byId('status');
  const consoleArea = byId('console');
  const screenElement = byId('screen');
  const sideElement = byId('side');
  const cursorElement = byId('cursor');
  const screen = HueScreenView.createGrid(doc, screenElement, 50);
  const side = HueScreenView.createGrid(doc, sideElement, 50);
  // A row's worth of glyphs, never seen, to measure them by.
  const widthProbe = doc.createElement('span');
  widthProbe.className = 'probe';
  widthProbe.textContent = '0'.repeat(HueLayout.kScreenColumns);
  screenElement.appendChild(widthProbe);
  let ended = false;
  // The grid magnified for a finger's next tap, and by how much; or null.
  let magnified = null;
  let unsaved = false;
  // A restored set matches no file: it is unsaved until S writes it.
  let restoredUnsaved = false;
  // The input that says a colour file was opened (web_backend.cpp): the
  // program loads it with the next L of its command loop.
  const kOpenedFileInput = 1 << 27;
  const stats = { startupMs: null, keyToScreenMs: [], keyHandledMs: [], keyWorkMs: [] };

  // Calls `then(frameStart, now)` once the next frame is painted: the
  // browser renders it (style, layout, paint) right after its animation
  // frame callbacks, and a message posted from one comes after that.
  function afterNextPaint(then) {
    requestAnimationFrame(() => {
      const frameStart = performance.now();
      const channel = new MessageChannel();
      channel.port1.onmessage = () => then(frameStart, performance.now());
      channel.port2.postMessage(0);
    });
  }

  function say(text) {
    status.textContent = text;
  }

  // The start-up screen is complete once the first frame drawn with the
  // font ready is painted.
  const input = HueInputQueue.create(() => {
    doc.fonts.ready.then(() => afterNextPaint((frameStart, painted) => {
      stats.startupMs = painted;
      setTimeout(() => beeper.prepare(), 0);
    }));
    offerKeptColours();
  });

  // The toolbar's vision selector, by mouse: it takes no focus, so that the
  // keys stay the program's.
  const visionButtons = [...doc.querySelectorAll('#vision button')];
  visionButtons.forEach((button, index) => {
    button.addEventListener('mousedown', (event) => event.preventDefault());
    button.addEventListener('click', (event) => {
      event.currentTarget.blur();
      view.useVision(index);
    });
  });

  // The console's view.
  const view = {
    rows: 50,
    sideInUse: false,
    fitted: null,
    cursor: { visible: false, column: 1, row: 1 },
    // The palette tables of the visions of the toolbar's selector, normal
    // first; the page's colour rules are written from the chosen one, so
    // the whole page (screen and sample) shows that simulation.
    palettes: null,
    vision: 0,
    paletteStyle: null,
    usePalettes(rgbBytes) {
      this.palettes = rgbBytes;
      this.paletteStyle = doc.createElement('style');
      doc.head.appendChild(this.paletteStyle);
      this.useVision(this.vision);
    },
    useVision(index) {
      this.vision = index;
      visionButtons.forEach((button, i) => button.setAttribute('aria-pressed', String(i === index)));
      if (!this.palettes) return;
      this.paletteStyle.textContent = HueScreenView.paletteCss(this.palettes.slice(48 * index, 48 * index + 48));
    },
    setLayout(rows, sideInUse) {
      this.rows = rows;
      this.sideInUse = sideInUse;
      screen.showRows(rows);
      this.fit();
    },
    // The cells, in device pixels, at the least zoom seen for each window
    // size and screen: zooming in makes the bar above the console larger
    // too, and cells fitted to the room that is left would come out smaller
    // on screen than before. They keep their size instead, and the console
    // scrolls.
    unzoomed: [],
    fit() {
      const ratio = window.devicePixelRatio || 1;
      // The window in device pixels; a zoom rounds its size in CSS pixels.
      const width = window.innerWidth * ratio, height = window.innerHeight * ratio;
      const near = (a, b) => Math.abs(a - b) <= ratio + 1;
      const seen = this.unzoomed.find((e) => e.rows === this.rows && e.sideInUse === this.sideInUse &&
        near(e.width, width) && near(e.height, height));
      const zoomedIn = seen && ratio > seen.ratio + 1e-9;
      const least = zoomedIn ? Math.max(4, Math.ceil(seen.cell / ratio - 1e-6)) : 4;
      const f = HueLayout.fit(consoleArea.clientWidth, consoleArea.clientHeight, this.rows, this.sideInUse, least);
      if (!zoomedIn) {
        if (seen) this.unzoomed.splice(this.unzoomed.indexOf(seen), 1);
        this.unzoomed.push({ width, height, rows: this.rows, sideInUse: this.sideInUse, ratio, cell: f.cellHeight * ratio });
        if (this.unzoomed.length > 64) this.unzoomed.shift();  // the sizes of a long drag
      }
      this.fitted = f;
      consoleArea.style.setProperty('--cell-height', `${f.cellHeight}px`);
      consoleArea.style.setProperty('--font-size', `${f.fontSize}px`);
      consoleArea.style.setProperty('--cell-width', `${f.cellWidth}px`);
      sideElement.hidden = !f.showSide;
      // The glyphs as the browser draws them: a font other than the
      // embedded one (not yet in use, or refused) may be wider, and its
      // rows would run past their box, under the sample; it is made smaller
      // until a row fits. An engine that rounds the font's size draws
      // narrower glyphs, and the last cells of a row would be empty; the
      // glyphs are spaced to the cells' width.
      consoleArea.style.setProperty('--glyph-spacing', '0px');
      // Measured as laid out: a grid magnified for a finger is drawn larger.
      const drawnLarger = magnified && magnified.element.contains(widthProbe) ? magnified.scale : 1;
      const advance = () => widthProbe.getBoundingClientRect().width / drawnLarger / HueLayout.kScreenColumns;
      const tooWide = () => advance() > f.cellWidth * 1.001;
      const setFontSize = (size) => consoleArea.style.setProperty('--font-size', `${size}px`);
      let fontSize = f.fontSize;
      for (let tries = 0; tries < 4 && tooWide(); ++tries) {
        fontSize = (fontSize * f.cellWidth) / advance();
        setFontSize(fontSize);
      }
      if (tooWide()) {
        // An engine that rounds each glyph's advance to whole pixels
        // (WebKitGTK) draws a slightly smaller size just as wide, so the
        // steps above may stop short: the largest size that fits, by
        // halving the range.
        let small = fontSize / 2;
        let large = fontSize;
        for (let step = 0; step < 10; ++step) {
          const size = (small + large) / 2;
          setFontSize(size);
          if (tooWide()) large = size;
          else small = size;
        }
        fontSize = small;
        setFontSize(fontSize);
      }
      consoleArea.style.setProperty('--glyph-spacing', `${Math.max(0, f.cellWidth - advance())}px`);
      this.placeCursor();
    },
    drawRow(isSide, row, cells) {
      (isSide ? side : screen).drawRow(row, cells, isSide);
    },
    setCursor(visible, column, row) {
      this.cursor = { visible, column, row };
      this.placeCursor();
    },
    placeCursor() {
      const { visible, column, row } = this.cursor;
      cursorElement.hidden = !visible;
      if (!this.fitted) return;
      cursorElement.style.left = `${(column - 1) * this.fitted.cellWidth}px`;
      cursorElement.style.top = `${row * this.fitted.cellHeight - Math.max(2, this.fitted.cellHeight / 8)}px`;
    },
  };
  // The window, and the bar above the console (the offer of kept colours
  // comes and goes), change the room for the cells; the embedded font, once
  // in use, the glyphs' width (some engines lay out again only then).
  new ResizeObserver(() => view.fit()).observe(consoleArea);
  doc.fonts.ready.then(() => view.fit());
  doc.fonts.addEventListener('loadingdone', () => view.fit());

  // The audio context is made once the start-up screen is up, off the path
  // of any key: making one takes a few hundred milliseconds in some
  // browsers, and a key only has to resume it.
  const beeper = HueBeeper.create(() => new AudioContext());

  function download(name, bytes) {
    const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    const link = doc.createElement('a');
    link.href = url;
    link.download = name;
    link.hidden = true;
    doc.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }
  // The browser's prompt to let the page write to the opened file holds
  // the keyboard while it is open: the status line says so, and the page
  // takes the keyboard back once it is answered, whatever the answer.
  let promptTimedOut = false;
  let statusBeforePrompt = '';
  function onPrompt(state, label) {
    if (state === 'open') {
      promptTimedOut = false;
      statusBeforePrompt = status.textContent;
      say(`The browser asks whether the page may write to "${label}": answer its prompt. The keys wait until then.`);
    } else if (state === 'timed out') {
      promptTimedOut = true;
      say(`The prompt had no answer, so Kelvar.Col came as a download. Answer or close the browser's prompt about "${label}" to go on; "${label}" is then left as it is.`);
    } else {
      say(promptTimedOut ? `"${label}" is left as it is; Kelvar.Col came as a download.` : statusBeforePrompt);
      window.focus();
    }
  }
  const files = HuePageFiles.create(download, undefined, onPrompt);

  // A file the user opened becomes the page's Kelvar.Col, loaded by the
  // L command as the editor loads one, as soon as the command loop waits
  // (after edit mode or the help window, when one is open).
  function openColourFile(file, handle) {
    if (ended) return;
    files.open('Kelvar.Col', { file, handle, label: file.name });
    restoredUnsaved = false;
    say(`Kelvar.Col is now "${file.name}". L loads it again; S writes it back or downloads it.`);
    input.push(kOpenedFileInput);
  }

  const picker = byId('file');
  byId('open').addEventListener('click', async (event) => {
    event.currentTarget.blur();
    if (!window.showOpenFilePicker) {
      picker.click();
      return;
    }
    try {
      const [handle] = await window.showOpenFilePicker();
      openColourFile(await handle.getFile(), handle);
    } catch (error) {
      // Closed without a file; anything else (a browser that refuses the
      // chooser here) gets the plain one.
      if (error.name !== 'AbortError') picker.click();
    }
  });
  picker.addEventListener('change', () => {
    if (picker.files.length > 0) openColourFile(picker.files[0], null);
    picker.value = '';
    picker.blur();
  });

  doc.addEventListener('dragover', (event) => event.preventDefault());
  doc.addEventListener('drop', async (event) => {
    event.preventDefault();
    const transfer = event.dataTransfer;
    if (!transfer || transfer.files.length === 0) return;
    const file = transfer.files[0];
    let handle = null;
    const item = transfer.items && transfer.items[0];
    if (item && item.getAsFileSystemHandle) {
      // Asked at once: the transfer is emptied once the event is over.
      const pending = item.getAsFileSystemHandle();
      try {
        const got = await pending;
        if (got && got.kind === 'file') handle = got;
      } catch (error) {
        handle = null;
      }
    }
    openColourFile(file, handle);
  });

  // A browser whose site data is switched off throws at the very mention of
  // localStorage: the page then runs, keeping nothing, and says so.
  const storage = (() => {
    try {
      return window.localStorage;
    } catch (error) {
      return null;
    }
  })();
  // The colours of an earlier session, as the page found them.
  const keptAtStart = HueSessionStore.kept(storage);
  // Null until the first wait has decided whether to offer them.
  let offerOpen = null;

  // Offered until the user chooses; kept colours that are those of the start
  // are no news.
  function offerKeptColours() {
    if (!keptAtStart || (lastKept && HueSessionStore.same(keptAtStart.bytes, lastKept))) {
      offerOpen = false;
      return;
    }
    offerOpen = true;
    const when = keptAtStart.time ? new Date(keptAtStart.time).toLocaleString() : 'an earlier session';
    byId('kept-when').textContent = when;
    byId('offer').hidden = false;
  }
  function closeOffer() {
    offerOpen = false;
    byId('offer').hidden = true;
  }
  byId('restore').addEventListener('click', (event) => {
    event.currentTarget.blur();
    closeOffer();
    if (ended) return;
    files.open('Kelvar.Col', { bytes: keptAtStart.bytes, label: 'the kept colours' });
    restoredUnsaved = true;
    say('The kept colours are loaded. S saves them (as a download of Kelvar.Col).');
    input.push(kOpenedFileInput);
  });
  byId('discard').addEventListener('click', (event) => {
    event.currentTarget.blur();
    closeOffer();
    HueSessionStore.forget(storage);
    // What changed while the offer was open is kept from now on.
    if (changedDuringOffer && !ended) keep(lastKept);
  });

  let lastKept = null;
  let changedDuringOffer = false;
  // Called at every wait with the colours as they stand.
  function keepColours(bytes, nowUnsaved) {
    unsaved = nowUnsaved;
    if (lastKept && HueSessionStore.same(lastKept, bytes)) return;
    const first = lastKept === null;
    lastKept = bytes;
    if (first && offerOpen !== false) return;  // the start-up colours are no edit
    // The colours on offer are an earlier session's edit: they stay kept
    // until the user restores or discards them (an edit or an opened file
    // meanwhile is not an answer, and unsaved it gets the warning).
    if (offerOpen) {
      changedDuringOffer = true;
      // Restore is then no longer harmless: it says what it replaces.
      byId('replaces').hidden = false;
      return;
    }
    keep(bytes);
  }
  let notKeptSaid = false;
  function keep(bytes) {
    if (HueSessionStore.keep(storage, bytes, Date.now()) || notKeptSaid) return;
    notKeptSaid = true;
    say('This browser keeps no colours for the page (its storage is off or full): S saves them.');
  }
  function noteSaved(name) {
    if (name === 'Kelvar.Col') restoredUnsaved = false;
  }
  // The status line names the file that S writes back to only while it is
  // a colour file; any other is left alone, and S downloads Kelvar.Col.
  const judge = files.judge;
  files.judge = (name, isColourFile) => {
    judge(name, isColourFile);
    const label = files.label(name);
    if (isColourFile || name !== 'Kelvar.Col' || label === null) return;
    say(`"${label}" is not a colour file: the page leaves it as it is, and S downloads Kelvar.Col.`);
  };
  const write = files.write;
  files.write = async (name, bytes) => {
    const why = await write(name, bytes);
    if (!why) noteSaved(name);
    return why;
  };

  window.addEventListener('beforeunload', (event) => {
    if (ended || !(unsaved || restoredUnsaved)) return;
    event.preventDefault();
    event.returnValue = '';
  });

  // Nothing more is opened once the session has ended: a new session is a
  // reload away.
  function sessionEnded() {
    ended = true;
    shrink();
    input.close();
    closeOffer();
    const open = byId('open');
    open.disabled = true;
    for (const button of byId('keybar').querySelectorAll('button')) button.disabled = true;
    open.title = 'The session has ended: reload the page to start again';
    say('The session has ended; AutoSave.Col came as a download. Reload the page (F5) to start a new session.');
  }

  function isControl(target) {
    return target && ['BUTTON', 'INPUT', 'SUMMARY', 'A'].includes(target.tagName);
  }

  // The on-screen keys send what the keyboard's do.
  const keyBar = HueKeyBar.create(doc, byId('keybar'), (codes) => {
    if (ended) return;
    shrink();
    beeper.unlock();
    input.push(...codes);
  }, window.matchMedia ? window.matchMedia('(pointer: coarse)') : null);
  doc.addEventListener('pointerdown', (event) => keyBar.touched(event.pointerType), true);

  window.addEventListener('keydown', (event) => {
    if (ended) return;
    if (isControl(event.target) && ['Enter', ' ', 'Tab'].includes(event.key)) return;
    const codes = HueKeys.codesFor(event);
    if (!codes) return;
    shrink();
    keyBar.keyTyped();
    event.preventDefault();
    beeper.unlock();
    // From the key to the end of the program's answer (the page's cells
    // changed), and to the painted frame that shows it; the page's work is
    // the answer and the browser's rendering of that frame, without the
    // wait for the frame to begin.
    const pressed = event.timeStamp;
    input.push(...codes);
    if (stats.keyToScreenMs.length >= 10000) return;
    const handled = performance.now() - pressed;
    stats.keyHandledMs.push(handled);
    afterNextPaint((frameStart, painted) => {
      stats.keyToScreenMs.push(painted - pressed);
      stats.keyWorkMs.push(handled + painted - frameStart);
    });
  });

  let wheelRest = 0;
  // The grid under a point (the screen or the sample), and the cell there.
  function pointerAt(event) {
    if (!view.fitted) return null;
    for (const [element, first, columns] of [
      [screenElement, 0, HueLayout.kScreenColumns],
      [sideElement, HueLayout.kScreenColumns, HueLayout.kSideColumns],
    ]) {
      // A magnified grid covers the other, and its box is its magnified one.
      if (element.hidden || (magnified && magnified.element !== element)) continue;
      const scale = magnified ? magnified.scale : 1;
      const box = element.getBoundingClientRect();
      const cell = HueMouse.cellAt((event.clientX - box.left) / scale, (event.clientY - box.top) / scale,
        view.fitted.cellWidth, view.fitted.cellHeight, columns, view.rows);
      if (cell) return { element, column: cell.column + first, row: cell.row };
    }
    return null;
  }

  // A finger on cells smaller than itself: its first tap magnifies the grid
  // it touched around the finger, until a value cell is a finger's target;
  // the tap there is the click, and the grid shrinks back. Any key, the
  // on-screen keys, a tap beside the grid and a new size shrink it too.
  function magnify(element, event, scale) {
    const box = element.getBoundingClientRect();
    element.style.transformOrigin = `${event.clientX - box.left}px ${event.clientY - box.top}px`;
    element.style.transform = `scale(${scale})`;
    element.style.zIndex = '1';
    consoleArea.classList.add('magnified');
    magnified = { element, scale };
  }
  function shrink() {
    if (!magnified) return;
    magnified.element.style.transform = '';
    magnified.element.style.transformOrigin = '';
    magnified.element.style.zIndex = '';
    consoleArea.classList.remove('magnified');
    magnified = null;
  }
  function tapped(event) {
    const at = pointerAt(event);
    if (magnified) {
      shrink();
    } else if (at) {
      const scale = HueMouse.fingerScale(view.fitted.cellWidth, view.fitted.cellHeight);
      if (scale > 1) return magnify(at.element, event, scale);
    }
    if (at) input.push(HueMouse.encode(HueMouse.kClick, at.column, at.row));
  }
  // A tap is a finger that goes down and up in one place; a finger that
  // moves scrolls or zooms, as the browser does with it.
  let lastPointer = 'mouse', touchDown = null;
  consoleArea.addEventListener('pointerdown', (event) => {
    lastPointer = event.pointerType;
    touchDown = event.pointerType === 'touch' && event.isPrimary ? { x: event.clientX, y: event.clientY } : null;
  });
  consoleArea.addEventListener('pointercancel', () => { touchDown = null; });
  consoleArea.addEventListener('pointerup', (event) => {
    if (event.pointerType !== 'touch' || !touchDown) return;
    const moved = Math.hypot(event.clientX - touchDown.x, event.clientY - touchDown.y);
    touchDown = null;
    beeper.unlock();
    if (ended || moved > 10) return;
    event.preventDefault();
    tapped(event);
  });
  // A new size of the window (not of the console, whose scroll bars go
  // while a grid is magnified).
  window.addEventListener('resize', shrink);

  consoleArea.addEventListener('mousedown', (event) => {
    beeper.unlock();
    // A finger's tap is taken above, not as the mouse's click the browser
    // makes of it. Shift and a drag select text, as on a terminal.
    if (ended || lastPointer === 'touch' || event.button !== 0 || event.shiftKey) return;
    const at = pointerAt(event);
    if (!at) return;
    event.preventDefault();
    input.push(HueMouse.encode(HueMouse.kClick, at.column, at.row));
  });
  consoleArea.addEventListener('wheel', (event) => {
    if (ended || event.ctrlKey) return;  // Ctrl and the wheel zoom
    const at = pointerAt(event);
    if (!at) return;
    event.preventDefault();
    const turned = HueMouse.wheelNotches(wheelRest, event.deltaY, event.deltaMode);
    wheelRest = turned.rest;
    const action = turned.notches < 0 ? HueMouse.kWheelUp : HueMouse.kWheelDown;
    for (let i = 0; i < Math.abs(turned.notches); ++i) input.push(HueMouse.encode(action, at.column, at.row));
  }, { passive: false });

  return {
    input, view, beeper, files, stats, keepColours, sessionEnded, say, keyBar,
    get magnified() { return magnified; },
    get unsaved() { return unsaved || restoredUnsaved; },
  };
})();

var Module = {
  print: (text) => console.log(text),
  printErr: (text) => {
    console.error(text);
    HuePage.say(text);
  },
  // The program's WebAssembly, gzipped in the page (program_loader.js); the
  // glue runs the program once `receive` has its instance.
  instantiateWasm: (imports, receive) => {
    const packed = document.getElementById('program-wasm').textContent;
    HueProgramLoader.instantiate(packed, imports, window.DecompressionStream, HueInflate).then(
      receive, (error) => HuePage.say(`The editor cannot start in this browser: ${error.message}`));
    return {};
  },
};
