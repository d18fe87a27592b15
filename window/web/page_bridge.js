// The page's side of the web front end (page_bridge.h). It creates and
// changes elements as the program asks, queues input for the program to
// handle, and hands control to the browser where the program waits. It takes
// no decision of its own: what a click, Tab or the close control does is
// decided in C++.
//
// Every function of emscripten's runtime used here is declared among the
// using function's __deps, so that the linker emits it: newer emscriptens
// emit only what is asked for. Older ones keep some of these in the runtime
// itself, always present and unknown as library functions; pelmorRuntime() keeps
// the names this emscripten knows, so the one list serves both.

const pelmorRuntime = (...names) => names.filter((name) => Object.hasOwn(LibraryManager.library, name));

mergeInto(LibraryManager.library, {
  $pelmorPage: {
    // The input codes of page_bridge.h.
    inputClose: 100,
    inputTab: 200,
    inputShiftTab: 201,
    noInput: -1,
    scale: 1,
    panel: null,
    elements: [],
    queue: [],
    inputWaiter: null,
    channel: null,
    // The program's lengths, device pixels at its whole-number scale, to
    // CSS pixels: the design's pixels, which the browser's zoom enlarges.
    css: function (devicePixels) {
      return devicePixels / pelmorPage.scale + 'px';
    },
    // The window centred in the page's visible area, and, where that is
    // smaller than the window, scaled down to fit it whole; never scaled up.
    // Its corner falls on a whole device pixel.
    follow: function () {
      const panel = pelmorPage.panel;
      if (!panel || !panel.isConnected) return;
      const width = panel.offsetWidth;
      const height = panel.offsetHeight;
      const fit = Math.min(1, window.innerWidth / width, window.innerHeight / height);
      const ratio = window.devicePixelRatio || 1;
      const corner = (room, length) => Math.max(0, Math.floor(((room - length * fit) * ratio) / 2)) / ratio;
      panel.style.transform = fit < 1 ? 'scale(' + fit + ')' : '';
      panel.style.left = corner(window.innerWidth, width) + 'px';
      panel.style.top = corner(window.innerHeight, height) + 'px';
    },
    place: function (element, x, y, width, height) {
      element.style.left = pelmorPage.css(x);
      element.style.top = pelmorPage.css(y);
      element.style.width = pelmorPage.css(width);
      element.style.height = pelmorPage.css(height);
    },
    // Called with each input the program takes, {code, time: its event's
    // timeStamp}, where a probe of the test and bench pages wants to know
    // (page_probes.js); the shipped page has none.
    inputTaken: null,
    queueInput: function (code, event) {
      pelmorPage.queue.push({code: code, time: event.timeStamp});
      const waiter = pelmorPage.inputWaiter;
      pelmorPage.inputWaiter = null;
      if (waiter) waiter();
    },
  },

  page_devicePixelRatio__deps: ['$pelmorPage'],
  page_devicePixelRatio: function () {
    return window.devicePixelRatio || 1;
  },

  page_createWindow__deps: ['$pelmorPage', ...pelmorRuntime('$UTF8ToString')],
  page_createWindow: function (caption, width, height, scale) {
    const page = pelmorPage;
    page.scale = scale;
    const panel = document.createElement('section');
    panel.id = 'Pelmor';
    panel.className = 'window';
    const bar = document.createElement('header');
    bar.className = 'caption-bar';
    const title = document.createElement('span');
    title.id = 'caption';
    title.textContent = UTF8ToString(caption);
    const close = document.createElement('button');
    close.id = 'close';
    close.className = 'close';
    close.type = 'button';
    close.tabIndex = -1;
    close.title = 'Close';
    close.setAttribute('aria-label', 'Close');
    close.textContent = '\u00d7';
    close.addEventListener('click', (event) => page.queueInput(page.inputClose, event));
    bar.append(title, close);
    const client = document.createElement('div');
    client.className = 'client';
    client.style.width = page.css(width);
    client.style.height = page.css(height);
    // Tab is the program's: it moves through the design's order, round and round.
    client.addEventListener('keydown', (event) => {
      if (event.key !== 'Tab' || event.altKey || event.ctrlKey || event.metaKey) return;
      event.preventDefault();
      page.queueInput(event.shiftKey ? page.inputShiftTab : page.inputTab, event);
    });
    panel.append(bar, client);
    document.getElementById('desk').append(panel);
    page.panel = panel;
    page.client = client;
    // A window made smaller, a zoom, a device turned: the window follows.
    window.addEventListener('resize', page.follow);
  },

  page_createControl__deps: ['$pelmorPage', ...pelmorRuntime('$UTF8ToString')],
  page_createControl: function (control, kind, name, caption, x, y, width, height, enabled) {
    const page = pelmorPage;
    const kinds = ['canvas', 'button', 'input', 'label'];
    const element = document.createElement(kinds[kind]);
    element.id = UTF8ToString(name);
    element.className = 'control ' + kinds[kind];
    page.place(element, x, y, width, height);
    if (kind === 0) {
      // A Tab stop, as the design has it: announced as an image, named by
      // page_namePicture.
      element.tabIndex = 0;
      element.setAttribute('role', 'img');
    } else if (kind === 1) {
      element.type = 'button';
      element.textContent = UTF8ToString(caption);
      element.disabled = !enabled;
      element.addEventListener('click', (event) => page.queueInput(control, event));
    } else if (kind === 2) {
      element.type = 'text';
      element.autocomplete = 'off';
      element.spellcheck = false;
    } else {
      element.textContent = UTF8ToString(caption);
    }
    page.elements[control] = element;
    page.client.append(element);
  },

  page_nameField__deps: ['$pelmorPage'],
  page_nameField: function (field, label) {
    pelmorPage.elements[field].setAttribute('aria-labelledby', pelmorPage.elements[label].id);
  },

  page_namePicture__deps: ['$pelmorPage', ...pelmorRuntime('$UTF8ToString')],
  page_namePicture: function (picture, name) {
    pelmorPage.elements[picture].setAttribute('aria-label', UTF8ToString(name));
  },

  // The picture's description for assistive technology, its
  // aria-description: asked of the program (pelmor_describePicture, which
  // answers through page_setPictureDescription) when the picture takes the
  // focus and when a key it ignores, any but Tab, is pressed on it, and at no
  // other time. The page runs only while the program waits for the browser,
  // between two steps of a run, or inside a call of the program's (the focus
  // it moves), so the lattice is counted then and never during a step; and
  // never pushed to the listener, as a live region would be.
  page_offerPictureDescription__deps: ['$pelmorPage', 'pelmor_describePicture'],
  page_offerPictureDescription: function (picture, commands) {
    const canvas = pelmorPage.elements[picture];
    const describe = () => _pelmor_describePicture(commands);
    canvas.addEventListener('focus', describe);
    canvas.addEventListener('keydown', (event) => {
      if (event.key !== 'Tab') describe();
    });
  },

  page_setPictureDescription__deps: ['$pelmorPage', ...pelmorRuntime('$UTF8ToString')],
  page_setPictureDescription: function (picture, description) {
    pelmorPage.elements[picture].setAttribute('aria-description', UTF8ToString(description));
  },

  page_setPicture__deps: ['$pelmorPage', ...pelmorRuntime('$HEAPU8', '$HEAPU32')],
  page_setPicture: function (pixels, side, changed) {
    const canvas = pelmorPage.elements.find((element) => element instanceof HTMLCanvasElement);
    canvas.width = side;
    canvas.height = side;
    const context = canvas.getContext('2d', {alpha: false});
    let image = null;
    // The pixels are written into the program's memory as they change; a
    // frame puts them on the canvas only if they did since the last one, so
    // that a picture at rest costs nothing. Once the program has ended and
    // its window is gone, no frame is asked for.
    const show = () => {
      if (!canvas.isConnected) return;
      if (HEAPU32[changed >> 2]) {
        HEAPU32[changed >> 2] = 0;
        // Memory that grows is a new buffer: the image is made again over it.
        if (!image || image.data.buffer !== HEAPU8.buffer) {
          image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, side * side * 4), side, side);
        }
        context.putImageData(image, 0, 0);
      }
      requestAnimationFrame(show);
    };
    requestAnimationFrame(show);
  },

  page_setEnabled__deps: ['$pelmorPage'],
  page_setEnabled: function (control, enabled) {
    pelmorPage.elements[control].disabled = !enabled;
  },

  page_isEnabled__deps: ['$pelmorPage'],
  page_isEnabled: function (control) {
    return pelmorPage.elements[control].disabled ? 0 : 1;
  },

  page_focusedControl__deps: ['$pelmorPage'],
  page_focusedControl: function () {
    return pelmorPage.elements.indexOf(document.activeElement);
  },

  page_focus__deps: ['$pelmorPage'],
  page_focus: function (control) {
    pelmorPage.elements[control].focus();
  },

  page_fieldText__deps: ['$pelmorPage', 'malloc', ...pelmorRuntime('$lengthBytesUTF8', '$stringToUTF8')],
  page_fieldText: function (control) {
    const text = pelmorPage.elements[control].value;
    const size = lengthBytesUTF8(text) + 1;
    const memory = _malloc(size);
    stringToUTF8(text, memory, size);
    return memory;
  },

  page_clearField__deps: ['$pelmorPage'],
  page_clearField: function (control) {
    pelmorPage.elements[control].value = '';
  },

  page_centreWindow__deps: ['$pelmorPage'],
  page_centreWindow: function () {
    pelmorPage.follow();
  },

  page_takeInput__deps: ['$pelmorPage'],
  page_takeInput: function () {
    const page = pelmorPage;
    if (page.queue.length === 0) return page.noInput;
    const input = page.queue.shift();
    if (page.inputTaken) page.inputTaken(input);
    return input.code;
  },

  // Each of the three waits below resumes the program through
  // callUserCallback, as emscripten's own waits do: where the program ends
  // while resumed, its exit is taken there rather than thrown at the page.
  //
  // A message on a channel is the quickest turn of the browser's event loop:
  // timers are clamped to milliseconds once nested, a message is not.
  page_yield__deps: ['$pelmorPage', ...pelmorRuntime('$Asyncify', '$callUserCallback')],
  page_yield: function () {
    return Asyncify.handleSleep((wakeUp) => {
      const page = pelmorPage;
      if (!page.channel) page.channel = new MessageChannel();
      page.channel.port1.onmessage = () => callUserCallback(wakeUp);
      page.channel.port2.postMessage(0);
    });
  },

  page_waitForInput__deps: ['$pelmorPage', ...pelmorRuntime('$Asyncify', '$callUserCallback')],
  page_waitForInput: function () {
    return Asyncify.handleSleep((wakeUp) => {
      pelmorPage.inputWaiter = () => callUserCallback(wakeUp);
    });
  },

  // A modal dialog over the window: Enter (on its focused Close button),
  // Escape and Close dismiss it. The window takes no input meanwhile.
  page_showFailure__deps: ['$pelmorPage', ...pelmorRuntime('$Asyncify', '$UTF8ToString', '$callUserCallback')],
  page_showFailure: function (title, message) {
    return Asyncify.handleSleep((wakeUp) => {
      const page = pelmorPage;
      const dialog = document.createElement('dialog');
      dialog.id = 'failure';
      dialog.className = 'failure';
      dialog.setAttribute('aria-labelledby', 'failure-title');
      dialog.setAttribute('aria-describedby', 'failure-message');
      const heading = document.createElement('header');
      heading.id = 'failure-title';
      heading.className = 'caption-bar';
      heading.textContent = UTF8ToString(title);
      const text = document.createElement('p');
      text.id = 'failure-message';
      text.textContent = UTF8ToString(message);
      const close = document.createElement('button');
      close.id = 'failure-close';
      close.type = 'button';
      close.textContent = 'Close';
      close.addEventListener('click', () => dialog.close());
      dialog.addEventListener('close', () => {
        dialog.remove();
        callUserCallback(wakeUp);
      });
      dialog.append(heading, text, close);
      document.body.append(dialog);
      dialog.showModal();
      close.focus();
    });
  },
});
