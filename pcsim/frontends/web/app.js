// The page's front end: canvas, pointer, keyboard, controls and the panel. Everything the
// device does is decided by the simulator's core in climanova.wasm; this script only passes
// events in and shows what comes out.
'use strict';

const canvas = document.getElementById('device');
const context = canvas.getContext('2d', { alpha: false });
let api = null;  // the core's functions, once the device runs

// What the page offers scripts and tests: window.climanova.segmentMap(), .dump(), ...
const climanova = { framesDrawn: 0, ready: false };
window.climanova = climanova;

var Module = {
  // Called by the core with a frame of RGBA bytes in its memory.
  drawFrame(pointer, width, height) {
    const bytes = new Uint8ClampedArray(Module.HEAPU8.buffer, pointer, width * height * 4);
    context.putImageData(new ImageData(bytes, width, height), 0, 0);
    climanova.framesDrawn += 1;
  },
  // Called by the core once the device has started.
  deviceReady() {
    api = {
      pointerDown: Module.cwrap('cn_pointer_down', null, ['number', 'number']),
      pointerUp: Module.cwrap('cn_pointer_up', null, ['number', 'number']),
      pointerUpOutside: Module.cwrap('cn_pointer_up_outside', null, []),
      key: Module.cwrap('cn_key', 'number', ['string', 'number']),
      setPaused: Module.cwrap('cn_set_paused', null, ['number']),
      paused: Module.cwrap('cn_paused', 'number', []),
      setSpeed: Module.cwrap('cn_set_speed', null, ['number']),
      speed: Module.cwrap('cn_speed', 'number', []),
      tick: Module.cwrap('cn_tick', null, ['number']),
      segmentMap: Module.cwrap('cn_segment_map', 'string', []),
      dump: Module.cwrap('cn_dump', 'string', []),
      keyHelp: Module.cwrap('cn_key_help', 'string', []),
      releaseKeys: Module.cwrap('cn_release_keys', null, []),
    };
    Object.assign(climanova, {
      segmentMap: () => api.segmentMap(),
      dump: () => JSON.parse(api.dump()),
      tick: (count) => api.tick(count),
      setPaused: (paused) => { api.setPaused(paused ? 1 : 0); showState(); },
      setSpeed: (speed) => { api.setSpeed(speed); showState(); },
    });
    connectPointer();
    connectKeyboard();
    connectControls();
    showKeyHelp(JSON.parse(api.keyHelp()));
    document.getElementById('loading').remove();
    showState();
    showPanel();
    setInterval(showPanel, 250);
    climanova.ready = true;
  },
};

// A client point of the device picture (744 x 518) for a pointer event, whatever size the
// canvas is shown at.
function devicePoint(event) {
  const box = canvas.getBoundingClientRect();
  return {
    x: Math.floor((event.clientX - box.left) * canvas.width / box.width),
    y: Math.floor((event.clientY - box.top) * canvas.height / box.height),
  };
}

// Mouse, pen and touch alike: a press on the picture, held until the release wherever it
// happens.
function connectPointer() {
  let pressed = null;
  canvas.addEventListener('pointerdown', (event) => {
    if (event.button !== 0 || pressed !== null) return;
    pressed = event.pointerId;
    canvas.focus();
    canvas.setPointerCapture(event.pointerId);
    const p = devicePoint(event);
    api.pointerDown(p.x, p.y);
    event.preventDefault();
  });
  canvas.addEventListener('pointerup', (event) => {
    if (event.pointerId !== pressed) return;
    pressed = null;
    const p = devicePoint(event);
    const inside = p.x >= 0 && p.y >= 0 && p.x < canvas.width && p.y < canvas.height;
    if (inside) api.pointerUp(p.x, p.y); else api.pointerUpOutside();
  });
  canvas.addEventListener('pointercancel', (event) => {
    if (event.pointerId !== pressed) return;
    pressed = null;
    api.pointerUpOutside();
  });
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());
}

// Keys reach the device only while it has focus; the page's own fields keep theirs.
function connectKeyboard() {
  const held = new Set();  // keys down that the simulator took
  canvas.addEventListener('keydown', (event) => {
    if (event.ctrlKey || event.altKey || event.metaKey) return;
    // The firmware repeats a held key itself: the keyboard's own repeat only must not
    // scroll the page.
    if (event.repeat) {
      if (held.has(event.code)) event.preventDefault();
      return;
    }
    if (api.key(event.code, 1) === 0) return;
    held.add(event.code);
    event.preventDefault();
    showState();
  });
  canvas.addEventListener('keyup', (event) => {
    if (!held.delete(event.code)) return;
    api.key(event.code, 0);
    event.preventDefault();
  });
  // A key held while the device loses focus would stay held on it.
  canvas.addEventListener('blur', () => {
    held.clear();
    api.releaseKeys();
  });
}

function connectControls() {
  document.getElementById('pause').addEventListener('click', () => {
    api.setPaused(api.paused() ? 0 : 1);
    showState();
  });
  document.getElementById('step').addEventListener('click', () => api.tick(1));
  document.getElementById('speed').addEventListener('change', (event) => {
    api.setSpeed(Number(event.target.value));
    showState();
  });
}

function showState() {
  const paused = api.paused() !== 0;
  document.getElementById('pause').textContent = paused ? 'Run' : 'Pause';
  document.getElementById('step').disabled = !paused;
  document.getElementById('speed').value = String(api.speed());
  document.getElementById('state').textContent =
      paused ? 'Paused' : `Running at ${api.speed()}x`;
}

function showKeyHelp(keys) {
  const body = document.querySelector('#key-help tbody');
  for (const { key, does } of keys) {
    const row = body.insertRow();
    row.insertCell().textContent = key;
    row.insertCell().textContent = does;
  }
}

function showPanel() {
  const dump = climanova.dump();
  const room = dump.roomTemp;
  document.getElementById('room-temperature').textContent =
      room === -32256 ? 'no reading' : `${(room / 256).toFixed(1)} °F`;
  const body = document.querySelector('#relays tbody');
  dump.relays.forEach((state, relay) => {
    const row = body.rows[relay] || body.insertRow();
    if (row.cells.length === 0) { row.insertCell(); row.insertCell(); }
    row.cells[0].textContent = String(relay);
    row.cells[1].replaceChildren();
    const lamp = document.createElement('span');
    lamp.className = state === 1 ? 'lamp on' : 'lamp';
    row.cells[1].append(lamp, state === 1 ? 'on' : state === 16 ? 'held' : 'off');
  });
}
