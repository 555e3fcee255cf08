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

// Where the browser keeps the device's memory once the user asks it to: the opt-in, and
// the memory image file's bytes in base64.
const kKeepKey = 'climanova.keep-memory';
const kMemoryKey = 'climanova.memory';

var Module = {
  // Called by the core with a frame of RGBA bytes in its memory.
  drawFrame(pointer, width, height) {
    const bytes = new Uint8ClampedArray(Module.HEAPU8.buffer, pointer, width * height * 4);
    context.putImageData(new ImageData(bytes, width, height), 0, 0);
    climanova.framesDrawn += 1;
  },
  // Called by the core with the room's chart, drawn by the core's chart renderer.
  drawChart(pointer, width, height) {
    const bytes = new Uint8ClampedArray(Module.HEAPU8.buffer, pointer, width * height * 4);
    document.getElementById('chart').getContext('2d').putImageData(new ImageData(bytes, width, height), 0, 0);
  },
  // Called by the core with the device's memory file while the user keeps it here.
  keepMemory(pointer, size) {
    const bytes = Module.HEAPU8.subarray(pointer, pointer + size);
    let text = '';
    for (const byte of bytes) text += String.fromCharCode(byte);
    store(() => localStorage.setItem(kMemoryKey, btoa(text)));
  },
  // Called once the core's functions may be called.
  coreReady() {
    api = {
      start: Module.cwrap('cn_start', 'string', ['string', 'array', 'number']),
      keepMemory: Module.cwrap('cn_keep_memory', null, ['number']),
      keepingMemory: Module.cwrap('cn_keeping_memory', 'number', []),
      panel: Module.cwrap('cn_panel', 'string', []),
      changeRoom: Module.cwrap('cn_change_room', 'string', ['string']),
      scenarioSizeRefusal: Module.cwrap('cn_scenario_size_refusal', 'string', ['number', 'string']),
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
      runScenario: Module.cwrap('cn_run_scenario', 'string', ['number', 'string']),
    };
    Object.assign(climanova, {
      segmentMap: () => api.segmentMap(),
      dump: () => JSON.parse(api.dump()),
      panel: () => JSON.parse(api.panel()),
      tick: (count) => { api.tick(count); showPanel(); },
      setPaused: (paused) => { api.setPaused(paused ? 1 : 0); showState(); },
      setSpeed: (speed) => { api.setSpeed(speed); showState(); },
      scenarioSizeRefusal: (bytes, source) => api.scenarioSizeRefusal(bytes, source),
      runScenario,
    });
    startDevice();
    connectPointer();
    connectKeyboard();
    connectControls();
    connectRoomControls();
    connectMemoryControls();
    showKeyHelp(JSON.parse(api.keyHelp()));
    document.getElementById('loading').remove();
    showState();
    showPanel();
    setInterval(showPanel, 250);
    climanova.ready = true;
    window.dispatchEvent(new Event('climanova-ready'));
  },
};

// ---- Starting: the address's configuration, or the memory kept in this browser ----

// A node of the document tree the core's readers read (scenario/json_document.h); the page's
// own values have no place in a file.
const scalarNode = (text) => ({ kind: 'scalar', text, line: 0, column: 0 });
const mapNode = (entries) => ({ kind: 'map', entries, line: 0, column: 0 });
const documentOf = (root) => JSON.stringify({ ok: true, root });

// The address's configuration in the words of a scenario's device header, as a document
// tree for the core's reader, which checks it; "" when the address carries none.
//   ?parameters=35:5,36:1&clock=2009-06-16%2009:00&room=66.5
function addressHeader(search) {
  const entries = [];
  for (const [name, value] of new URLSearchParams(search)) {
    if (name !== 'parameters') {
      entries.push([scalarNode(name), scalarNode(value)]);
      continue;
    }
    const settings = value === '' ? [] : value.split(',').map((setting) => {
      const colon = setting.indexOf(':');
      return colon < 0 ? [setting, ''] : [setting.slice(0, colon), setting.slice(colon + 1)];
    });
    entries.push([scalarNode(name),
                  mapNode(settings.map(([number, set]) => [scalarNode(number), scalarNode(set)]))]);
  }
  return entries.length === 0 ? '' : documentOf(mapNode(entries));
}

// The browser's storage can be refused (a private window, a full quota): the page says so
// and runs on.
function store(change) {
  try {
    change();
    return true;
  } catch (refusal) {
    showNotice(`This browser did not let the page store the device's memory: ${refusal.message}`);
    return false;
  }
}

function stored(key) {
  try {
    return localStorage.getItem(key);
  } catch {
    return null;
  }
}

function showNotice(text) {
  const notice = document.createElement('p');
  notice.className = 'notice';
  notice.textContent = text;
  document.getElementById('notices').append(notice);
}

// A link's configuration wins over the memory kept in this browser: the trainer's device is
// the one the link describes. The kept memory is then neither loaded nor overwritten until
// the user checks the box again.
function startDevice() {
  const header = addressHeader(location.search);
  const keeping = stored(kKeepKey) === 'yes';
  let memory = new Uint8Array(0);
  if (keeping && header === '') {
    const text = stored(kMemoryKey);
    if (text !== null) {
      try {
        memory = Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
      } catch {
        memory = new TextEncoder().encode(text);  // not base64: the core refuses it
      }
    }
  }
  for (const problem of JSON.parse(api.start(header, memory, memory.length))) showNotice(problem);
  if (keeping && header !== '') {
    showNotice('This page was opened with a configuration in its address, so the memory kept ' +
               'in this browser was not loaded and stays as it was; check "Keep this ' +
               'device\'s memory in this browser" to keep this device instead.');
  }
  api.keepMemory(keeping && header === '' ? 1 : 0);
}

// A long text (a scenario's document tree) handed to the core through its heap: the
// arguments of a call are copied onto its stack, which holds a few megabytes only.
function inHeap(text, use) {
  const size = Module.lengthBytesUTF8(text) + 1;
  const pointer = Module._malloc(size);
  if (pointer === 0) throw new RangeError('the page ran out of memory');
  try {
    Module.stringToUTF8(text, pointer, size);
    return use(pointer);
  } finally {
    Module._free(pointer);
  }
}

// Runs a scenario handed over as a document tree (scenario.js makes one from YAML) on a new
// device, which the page then shows, paused. Files its steps write (screenshots) come back
// as blob URLs beside the step.
let scenarioRuns = 0;
function runScenario(tree, source) {
  const wasKeeping = api.keepingMemory() !== 0;
  const folder = `/scenario-${++scenarioRuns}`;
  Module.FS.mkdir(folder);
  Module.FS.chdir(folder);
  const outcome = JSON.parse(inHeap(tree, (pointer) => api.runScenario(pointer, source)));
  for (const step of outcome.steps ?? []) {
    step.pictures = step.files.map((name) => {
      const bytes = Module.FS.readFile(`${folder}/${name}`);
      const type = name.endsWith('.png') ? 'image/png' : 'application/octet-stream';
      return { name, url: URL.createObjectURL(new Blob([bytes], { type })) };
    });
  }
  Module.FS.chdir('/');
  showState();
  showPanel();
  showMemoryControls();
  if (wasKeeping && outcome.readable) {
    showNotice('The device now is the scenario\'s, so the memory kept in this browser stays ' +
               'as it was; check "Keep this device\'s memory in this browser" to keep this ' +
               'device instead.');
  }
  return outcome;
}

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

// ---- The equipment panel: what the core's equipment view says, shown ----

function showPanel() {
  const panel = climanova.panel();
  const text = (id, value) => { document.getElementById(id).textContent = value; };
  text('date-time', panel.dateTime);
  text('system-mode', panel.systemMode);
  text('fan-mode', panel.fanMode);
  text('equipment-type', String(panel.equipmentType));
  const body = document.querySelector('#relays tbody');
  panel.relays.forEach((relay, index) => {
    const row = body.rows[index] || body.insertRow();
    while (row.cells.length < 3) row.insertCell();
    const frozen = relay.state === 16;
    row.className = relay.role === 'not used' ? 'unused' : '';
    row.cells[0].textContent = String(relay.relay);
    row.cells[1].textContent = relay.role;
    const lamp = document.createElement('span');
    lamp.className = frozen ? 'lamp frozen' : relay.closed ? 'lamp on' : 'lamp';
    row.cells[2].replaceChildren(lamp, frozen ? 'frozen' : relay.closed ? 'on' : 'off');
  });
  for (const cell of document.querySelectorAll('.panel [data-shown]'))
    cell.textContent = panel.shown[cell.dataset.shown];
  text('room-source', panel.room.source);
  const running = Object.entries(panel.running).filter(([, on]) => on).map(([what]) => what);
  text('running', running.length ? running.join(', ') : 'nothing');
  text('targets-label', panel.setpoints.recovery ? 'targets (recovery)' : 'targets');
  text('control-side', `${panel.systemMode}, ${panel.control.side}`);
  text('demand', `${panel.control.demandPercent} %, stages on ${panel.control.stagesOn}`);
  const flag = (on) => (on ? 'yes' : 'no');
  text('wait-aux', `${flag(panel.control.wait)} / ${flag(panel.control.aux)}`);
  text('period', `${panel.period}, ${panel.occupancy}`);
  text('hold', panel.hold);
  showRoomControls(panel);
}

// The room's source and settings: each change goes to the core as the room step's value,
// read by that step's reader, which says what it refuses.
function connectRoomControls() {
  const house = document.querySelector('#house-settings tbody');
  for (const setting of climanova.panel().roomSettings.house) {
    const row = house.insertRow();
    const label = document.createElement('label');
    label.htmlFor = `house-${setting.name}`;
    label.textContent = `${setting.name} (${setting.unit})`;
    row.insertCell().append(label);
    const input = document.createElement('input');
    Object.assign(input, { id: `house-${setting.name}`, type: 'number', min: setting.min,
                           max: setting.max, step: 'any' });
    input.dataset.setting = setting.name;
    row.insertCell().append(input);
  }
  const change = (entries) => {
    const refused = api.changeRoom(documentOf(mapNode(
        entries.map(([name, value]) => [scalarNode(name), scalarNode(value)]))));
    document.getElementById('room-message').textContent = refused;
    showPanel();
  };
  for (const radio of document.querySelectorAll('input[name="room-source"]'))
    radio.addEventListener('change', () => change([['source', radio.value]]));
  document.getElementById('room-manual').addEventListener('change', (event) =>
    change([['source', 'manual'], ['temperature', event.target.value]]));
  house.addEventListener('change', (event) =>
    change([[event.target.dataset.setting, event.target.value]]));
}

// The fields follow the room, except the one being typed in.
function showRoomControls(panel) {
  const editing = document.activeElement;
  for (const radio of document.querySelectorAll('input[name="room-source"]'))
    radio.checked = radio.value === panel.room.source;
  const manual = document.getElementById('room-manual');
  manual.disabled = panel.room.source !== 'manual';
  if (manual !== editing) manual.value = String(panel.roomSettings.manual);
  for (const setting of panel.roomSettings.house) {
    const input = document.getElementById(`house-${setting.name}`);
    if (input && input !== editing) input.value = String(setting.value);
  }
}

// ---- The device's memory in this browser, only when asked ----

function connectMemoryControls() {
  const keep = document.getElementById('keep-memory');
  keep.addEventListener('change', () => {
    if (keep.checked) {
      if (store(() => localStorage.setItem(kKeepKey, 'yes'))) api.keepMemory(1);
    } else {
      api.keepMemory(0);
      store(() => localStorage.removeItem(kKeepKey));
    }
    showMemoryControls();
  });
  document.getElementById('forget-memory').addEventListener('click', () => {
    api.keepMemory(0);
    store(() => {
      localStorage.removeItem(kKeepKey);
      localStorage.removeItem(kMemoryKey);
    });
    showMemoryControls();
  });
  showMemoryControls();
}

function showMemoryControls() {
  document.getElementById('keep-memory').checked = api.keepingMemory() !== 0;
  document.getElementById('forget-memory').disabled =
      stored(kMemoryKey) === null && stored(kKeepKey) === null;
}
