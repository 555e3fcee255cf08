// Scenarios in the page: the YAML is parsed here (the page has no yaml-cpp), turned into the
// document tree the scenario reader reads (pcsim/scenario/json_document.h), and handed to
// the same reader and runner as `climanova --headless --scenario`. What a step means, and
// every message about it, comes from the core.
import { parseAllDocuments, LineCounter, isAlias, isMap, isScalar, isSeq } from './vendor/yaml/index.js';

// As the YAML adapter of the native program: far more values than a scenario holds.
const kMaxNodes = 1000000;
const kNullWords = new Set(['', '~', 'null', 'Null', 'NULL']);

// YAML text to the document tree, as JSON text.
export function documentTree(text) {
  const lines = new LineCounter();
  const documents = parseAllDocuments(text, { lineCounter: lines, uniqueKeys: false });
  if (documents.length === 0)
    return JSON.stringify({ ok: true, root: { kind: 'null', line: 0, column: 0 } });
  const document = documents[0];
  const error = document.errors[0];
  if (error) {
    const at = error.linePos?.[0] ?? lines.linePos(error.pos[0]);
    return JSON.stringify({ ok: false, line: at.line, column: at.col,
                            error: error.message.split('\n')[0] });
  }
  // As the native reader: refused where the second document starts.
  if (documents.length > 1) {
    const at = lines.linePos(documents[1].range[0]);
    return JSON.stringify({ ok: false, line: at.line, column: at.col,
                            error: 'a second YAML document starts here; a scenario is one document' });
  }
  let nodes = 0;
  const inside = [];  // the collections the node being converted lies in
  const place = (node) => {
    if (!node?.range) return { line: 0, column: 0 };
    const at = lines.linePos(node.range[0]);
    return { line: at.line, column: at.col };
  };
  const convert = (node) => {
    if (++nodes > kMaxNodes) throw new RangeError(`its aliases expand to more than ${kMaxNodes} values`);
    if (isAlias(node)) {
      const target = node.resolve(document);
      if (target === undefined) throw new RangeError(`an alias names no anchor: ${node.source}`);
      if (inside.includes(target)) throw new RangeError('an alias refers to a value that contains it');
      return { ...convert(target), ...place(node) };
    }
    if (node === null || node === undefined) return { kind: 'null', line: 0, column: 0 };
    if (isScalar(node)) {
      const text = typeof node.source === 'string' ? node.source : String(node.value);
      if (node.value === null && node.type === 'PLAIN' && kNullWords.has(text))
        return { kind: 'null', ...place(node) };
      return { kind: 'scalar', text, ...place(node) };
    }
    inside.push(node);
    try {
      if (isSeq(node)) return { kind: 'list', items: node.items.map(convert), ...place(node) };
      if (isMap(node))
        return { kind: 'map', entries: node.items.map((pair) => [convert(pair.key), convert(pair.value)]),
                 ...place(node) };
    } finally {
      inside.pop();
    }
    return { kind: 'null', ...place(node) };
  };
  try {
    return JSON.stringify({ ok: true, root: convert(document.contents) });
  } catch (refusal) {
    if (!(refusal instanceof RangeError)) throw refusal;
    return JSON.stringify({ ok: false, line: 0, column: 0, error: refusal.message });
  }
}

// The page's scenario box: paste or drop a file, run it, see each step.
function connectScenarioBox() {
  const text = document.getElementById('scenario-text');
  const file = document.getElementById('scenario-file');
  const run = document.getElementById('scenario-run');
  const results = document.getElementById('scenario-results');
  let source = 'scenario.yaml';

  const load = async (chosen) => {
    if (!chosen) return;
    source = chosen.name;
    text.value = await chosen.text();
  };
  file.addEventListener('change', () => load(file.files[0]));
  text.addEventListener('dragover', (event) => event.preventDefault());
  text.addEventListener('drop', (event) => {
    event.preventDefault();
    load(event.dataTransfer.files[0]);
  });
  text.addEventListener('input', () => { if (!file.files.length) source = 'scenario.yaml'; });

  run.addEventListener('click', () => {
    try {
      // The native runner's limit on a file's size, checked before the text is parsed.
      const refusal = window.climanova.scenarioSizeRefusal(new Blob([text.value]).size, source);
      if (refusal) {
        showOutcome(results, { readable: false, error: refusal });
        return;
      }
      showOutcome(results, window.climanova.runScenario(documentTree(text.value), source));
    } catch (fault) {
      results.textContent = `The page could not run the scenario: ${fault}`;
      throw fault;
    }
  });
}

function showOutcome(results, outcome) {
  results.replaceChildren();
  const summary = document.createElement('p');
  summary.className = 'outcome';
  if (!outcome.readable) {
    summary.textContent = 'Not run: the scenario cannot be read.';
    const message = document.createElement('pre');
    message.className = 'failure';
    message.textContent = outcome.error;
    results.append(summary, message);
    return;
  }
  const failed = outcome.steps.find((step) => !step.passed);
  const inCase = (step) => (step.case ? ` of ${step.case}` : '');
  summary.textContent = failed
      ? `Failed at step ${failed.number}${inCase(failed)} (line ${failed.line}); the device shows where it stopped.`
      : outcome.passed
      ? `Passed: ${outcome.steps.length} steps; the device shows where they ended.`
      : 'Failed: the device header was refused.';
  summary.classList.add(outcome.passed ? 'passed' : 'failed');
  const pieces = [summary];
  if (outcome.failures) {
    const message = document.createElement('pre');
    message.className = 'failure';
    message.textContent = outcome.failures.trimEnd();
    pieces.push(message);
  }
  const list = document.createElement('ol');
  for (const step of outcome.steps) {
    const item = document.createElement('li');
    item.className = step.passed ? 'passed' : 'failed';
    item.append(`${step.passed ? '✓' : '✗'} ${step.case ? `[${step.case}] ` : ''}line ${step.line}: ${step.name}`);
    for (const [kind, body] of [['output', step.output], ['failure', step.failures]]) {
      if (!body) continue;
      const block = document.createElement('pre');
      block.className = kind;
      block.textContent = body.trimEnd();
      item.append(block);
    }
    for (const picture of step.pictures ?? []) {
      const link = document.createElement('a');
      link.href = picture.url;
      link.download = picture.name;
      const image = document.createElement('img');
      image.src = picture.url;
      image.alt = picture.name;
      link.append(image);
      item.append(link);
    }
    list.append(item);
  }
  results.append(...pieces, list);
}

if (window.climanova?.ready) connectScenarioBox();
else window.addEventListener('climanova-ready', connectScenarioBox, { once: true });
