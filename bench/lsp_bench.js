// The language server's speed and memory, with a peer's on the same files
// in the same run: the time from didOpen to the diagnostics of a
// 10,000-line Markdown file and of a 10,000-line C++ file, the time from a
// one-character edit to the new diagnostics, and the memory each open
// document costs beyond the server's base, as a multiple of its size.
//
//   NODE_PATH=deps/lsp-client/node_modules node bench/lsp_bench.js [TIRVAK] [PEER_DIR] [LINES]
//
// TIRVAK: the program (default build-release/bin/tirvak, else build/bin/tirvak).
// PEER_DIR: a directory where npm installed unified-language-server, remark,
// remark-retext, retext-english, retext-spell and dictionary-en; the peer
// runs when it is given. The prose is the Jargon File's (jargon-text), with
// misspellings of its words sown in.
'use strict';

const cp = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const rpc = require('vscode-languageserver-protocol/node');

const root = path.join(__dirname, '..');
let tirvak = process.argv[2] && path.resolve(process.argv[2]);
if (!tirvak) {
  tirvak = path.join(root, 'build-release/bin/tirvak');
  if (!fs.existsSync(tirvak)) tirvak = path.join(root, 'build/bin/tirvak');
}
const peerDir = process.argv[3] && path.resolve(process.argv[3]);
// The peer takes seconds for a few hundred lines: LINES makes the files
// shorter so that both can be compared on the same ones.
const kLines = Number(process.argv[4] || 10000);

function prose() {
  const text = cp.execSync('zcat /usr/share/doc/jargon-text/jargon.txt.gz', { maxBuffer: 1 << 26 }).toString('latin1');
  return text.split('\n').map((l) => l.trim()).filter((l) => l.length > 20 && /^[\x20-\x7e]+$/.test(l));
}

// Misspells every 40th line's longest word by swapping two letters.
function sow(line, n) {
  if (n % 40 !== 0) return line;
  const words = line.split(' ');
  let k = 0;
  for (let i = 1; i < words.length; i++) if (words[i].length > words[k].length) k = i;
  const w = words[k];
  if (w.length > 4) words[k] = w[0] + w[2] + w[1] + w.slice(3);
  return words.join(' ');
}

function markdownFile(lines) {
  const out = [];
  for (let n = 0; out.length < kLines; n++) {
    const line = sow(lines[n % lines.length], n);
    if (n % 50 === 0) out.push('## ' + line.slice(0, 40), '');
    else if (n % 97 === 0) out.push('```c', 'int main(void) { return 0; }', '```');
    else if (n % 13 === 0) out.push('- ' + line + ' `code span` and [a link](https://example.com/x).');
    else out.push(line);
  }
  return out.slice(0, kLines).join('\n') + '\n';
}

function cppFile(lines) {
  const out = [];
  for (let n = 0; out.length < kLines; n++) {
    const line = sow(lines[n % lines.length], n);
    if (n % 3 === 0) out.push('  // ' + line);
    else if (n % 3 === 1) out.push('  int value' + n + ' = compute(' + n + ', "' + line.slice(0, 30) + '");');
    else out.push('  if (value' + (n - 1) + ' > 0) { return value' + (n - 1) + '; }');
  }
  return out.slice(0, kLines).join('\n') + '\n';
}

// The processor time a process has had, in ms (from the scheduler's count,
// exact to the nanosecond): on a loaded machine the wall time says more of
// the load than of the server.
function cpuMs(pid) {
  return Number(fs.readFileSync('/proc/' + pid + '/schedstat', 'utf8').split(' ')[0]) / 1e6;
}

function rssKb(pid) {
  const status = fs.readFileSync('/proc/' + pid + '/status', 'utf8');
  return Number(/VmRSS:\s+(\d+)/.exec(status)[1]);
}

// The process that holds most memory of a server (node's servers run in
// the process started, tirvak too).
async function session(command, args, cwd, capabilities = {}) {
  const child = cp.spawn(command, args, { cwd, stdio: ['pipe', 'pipe', 'ignore'] });
  const connection = rpc.createProtocolConnection(
    new rpc.StreamMessageReader(child.stdout), new rpc.StreamMessageWriter(child.stdin));
  const waiting = new Map();
  const settling = new Map();
  // When the last bytes came from the server: the time a message was whole
  // on the client's side, before the client library parsed it.
  let lastBytes = 0n;
  child.stdout.prependListener('data', () => { lastBytes = process.hrtime.bigint(); });
  // tirvak sends diagnostics at once with the suggestions it knows, and
  // again when it has the rest.
  const whole = (ds) => ds.every((d) => !d.data || !('word' in d.data) || d.data.suggestions);
  connection.onNotification('textDocument/publishDiagnostics', (params) => {
    const w = waiting.get(params.uri);
    if (w) {
      waiting.delete(params.uri);
      w(params.diagnostics.length, lastBytes);
    }
    const s = settling.get(params.uri);
    if (s && whole(params.diagnostics)) {
      settling.delete(params.uri);
      s();
    }
  });
  connection.onRequest('workspace/configuration', (p) => p.items.map(() => null));
  connection.listen();
  const result = await connection.sendRequest('initialize', {
    processId: process.pid, rootUri: 'file://' + cwd,
    workspaceFolders: [{ uri: 'file://' + cwd, name: 'bench' }], capabilities,
  });
  connection.sendNotification('initialized', {});
  // A server that takes whole texts only (textDocumentSync 1) gets them.
  const sync = result.capabilities.textDocumentSync;
  const fullSync = sync === 1 || (sync && sync.change === 1);
  const texts = new Map();
  // A server that says nothing within two minutes is given up on.
  const next = (uri) => new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('no diagnostics for ' + uri + ' within 120 s')), 120000);
    waiting.set(uri, (n, received) => { clearTimeout(timer); resolve({ n, received }); });
  });
  const settle = (uri) => new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('no whole diagnostics for ' + uri)), 300000);
    settling.set(uri, () => { clearTimeout(timer); resolve(); });
  });
  return {
    child,
    async open(uri, languageId, text) {
      const done = next(uri);
      const settled = settle(uri);
      const start = process.hrtime.bigint();
      const cpu = cpuMs(child.pid);
      texts.set(uri, text);
      connection.sendNotification('textDocument/didOpen', { textDocument: { uri, languageId, version: 1, text } });
      const { n: count, received } = await done;
      const ms = Number(process.hrtime.bigint() - start) / 1e6;
      const cpuUsed = cpuMs(child.pid) - cpu;
      await settled;
      const settledMs = Number(process.hrtime.bigint() - start) / 1e6;
      return { ms, received: Number(received - start) / 1e6, count, settledMs, cpu: cpuUsed };
    },
    async edit(uri, version, line, character, text) {
      const done = next(uri);
      // The next edit waits until the server has sent the suggestions it
      // finds after this one, so that each is timed from a quiet server.
      const settled = settle(uri);
      const start = process.hrtime.bigint();
      const cpu = cpuMs(child.pid);
      let change = { range: { start: { line, character }, end: { line, character } }, text };
      if (fullSync) {
        const lines = texts.get(uri).split('\n');
        lines[line] = lines[line].slice(0, character) + text + lines[line].slice(character);
        texts.set(uri, lines.join('\n'));
        change = { text: texts.get(uri) };
      }
      connection.sendNotification('textDocument/didChange', { textDocument: { uri, version }, contentChanges: [change] });
      const { received } = await done;
      const result = { ms: Number(process.hrtime.bigint() - start) / 1e6, received: Number(received - start) / 1e6,
                       cpu: cpuMs(child.pid) - cpu };
      await settled;
      await new Promise((resolve) => setTimeout(resolve, 20));
      return result;
    },
    async close() {
      await connection.sendRequest('shutdown').catch(() => {});
      connection.sendNotification('exit');
      setTimeout(() => child.kill(), 2000);
      connection.dispose();
    },
  };
}

const median = (v) => v.slice().sort((a, b) => a - b)[Math.floor(v.length / 2)];

async function measure(name, start, files, base) {
  const s = await start();
  const row = { name };
  for (const [kind, languageId, text] of files) {
    // The first open finds every suggestion; the next ones, fresh
    // documents of the same text, find them known.
    const first = await s.open(base + '/first-' + kind, languageId, text);
    const opens = [];
    const openCpu = [];
    const openReceived = [];
    let count = 0;
    for (let i = 0; i < 3; i++) {
      const r = await s.open(base + '/' + kind + i, languageId, text);
      opens.push(r.ms);
      openCpu.push(r.cpu);
      openReceived.push(r.received);
      count = r.count;
    }
    const edits = [];
    const editCpu = [];
    const editReceived = [];
    for (let i = 0; i < 9; i++) {
      const r = await s.edit(base + '/' + kind + '0', i + 2, Math.floor(kLines / 2) + i, 3, 'x');
      edits.push(r.ms);
      editCpu.push(r.cpu);
      editReceived.push(r.received);
    }
    row[kind] = { first: first.ms, settled: first.settledMs, open: median(opens), openCpu: median(openCpu),
                  openReceived: median(openReceived), edit: median(edits), editCpu: median(editCpu),
                  editReceived: median(editReceived), diagnostics: count };
  }
  // Memory: ten more copies of the Markdown file.
  const text = files[0][2];
  const before = rssKb(s.child.pid);
  for (let i = 0; i < 10; i++) await s.open(base + '/mem' + i, files[0][1], text);
  const after = rssKb(s.child.pid);
  row.perDocument = ((after - before) * 1024) / 10 / Buffer.byteLength(text);
  await s.close();
  console.log(name + ': ' + JSON.stringify(row));
  return row;
}

async function main() {
  const lines = prose();
  const md = markdownFile(lines);
  const cpp = cppFile(lines);
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tirvak-lsp-bench-'));
  const home = path.join(work, 'home');
  fs.mkdirSync(home);
  process.env.HOME = home;
  const files = [['markdown', 'markdown', md], ['cpp', 'cpp', cpp]];
  console.log('files: Markdown ' + (md.length / 1024).toFixed(0) + ' KB, C++ ' + (cpp.length / 1024).toFixed(0) +
              ' KB, ' + kLines + ' lines each');
  const base = 'file://' + work;
  const rows = [await measure('tirvak', () => session(tirvak, ['lsp'], work), files, base)];
  if (peerDir) {
    // The peer checks Markdown only (remark).
    fs.writeFileSync(path.join(work, 'package.json'), '{"type": "module"}');
    // It runs only with remark installed where the documents are.
    fs.symlinkSync(path.join(peerDir, 'node_modules'), path.join(work, 'node_modules'));
    fs.writeFileSync(path.join(work, '.remarkrc.js'),
      `import remarkRetext from '${peerDir}/node_modules/remark-retext/index.js'\n` +
      `import {unified} from '${peerDir}/node_modules/unified/index.js'\n` +
      `import retextEnglish from '${peerDir}/node_modules/retext-english/index.js'\n` +
      `import retextSpell from '${peerDir}/node_modules/retext-spell/index.js'\n` +
      `import dictionary from '${peerDir}/node_modules/dictionary-en/index.js'\n` +
      `export default {plugins: [[remarkRetext, unified().use(retextEnglish).use(retextSpell, {dictionary})]]}\n`);
    fs.writeFileSync(path.join(work, 'peer.js'),
      `import {createUnifiedLanguageServer} from '${peerDir}/node_modules/unified-language-server/index.js'\n` +
      `createUnifiedLanguageServer({processorName: 'remark', processorSpecifier: 'remark', ` +
      `configurationSection: 'remark', rcName: '.remarkrc', packageField: 'remarkConfig', ` +
      `ignoreName: '.remarkignore', pluginPrefix: 'remark', defaultProcessor: undefined})\n`);
    try {
      rows.push(await measure('unified-language-server', () => session(process.execPath, [path.join(work, 'peer.js'), '--stdio'], work),
        [['markdown', 'markdown', md]], base));
    } catch (e) {
      console.log('peer: ' + e.message);
      process.exit(0);
    }
  }
  console.log('milliseconds, wall (server processor) for the median of 3 opens and 9 one-character edits');
  console.log('server                     open md         edit md      open C++        edit C++     diagnostics md/C++  memory per document');
  const none = { open: NaN, edit: NaN, first: NaN, settled: NaN, diagnostics: '-' };
  for (const r of rows) r.cpp = r.cpp || none;
  const pair = (wall, cpu) => (wall.toFixed(1) + ' (' + (cpu === undefined ? '-' : cpu.toFixed(1)) + ')').padStart(16);
  for (const r of rows) {
    console.log(r.name.padEnd(26) + pair(r.markdown.open, r.markdown.openCpu) + pair(r.markdown.edit, r.markdown.editCpu) +
                pair(r.cpp.open, r.cpp.openCpu) + pair(r.cpp.edit, r.cpp.editCpu) +
                (r.markdown.diagnostics + '/' + r.cpp.diagnostics).padStart(20) + (r.perDocument.toFixed(2) + ' x size').padStart(21));
  }
  console.log('the same, wall until the last byte came (before the client library parsed the message)');
  for (const r of rows) {
    console.log(r.name.padEnd(26) + r.markdown.openReceived.toFixed(1).padStart(16) + r.markdown.editReceived.toFixed(1).padStart(16) +
                (r.cpp.openReceived === undefined ? NaN : r.cpp.openReceived).toFixed(1).padStart(16) +
                (r.cpp.editReceived === undefined ? NaN : r.cpp.editReceived).toFixed(1).padStart(16));
  }
  for (const r of rows) {
    console.log(r.name + ': first open ' + r.markdown.first.toFixed(0) + ' ms to diagnostics, ' + r.markdown.settled.toFixed(0) +
                ' ms to every suggestion (Markdown); ' + r.cpp.first.toFixed(0) + ' and ' + r.cpp.settled.toFixed(0) + ' ms (C++)');
  }
  if (rows.length === 2) {
    const [t, p] = rows;
    console.log('peer / tirvak, processor time: open md ' + (p.markdown.openCpu / t.markdown.openCpu).toFixed(1) + 'x, edit md ' +
                (p.markdown.editCpu / t.markdown.editCpu).toFixed(1) + 'x; memory ' + (p.perDocument / t.perDocument).toFixed(1) + 'x');
  }
  fs.rmSync(work, { recursive: true, force: true });
  process.exit(0);
}

main().catch((e) => { console.error(e); process.exit(1); });
