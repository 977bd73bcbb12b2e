// tirvak lsp through a real client library (vscode-languageserver-protocol):
// the lifecycle, both position encodings, full and incremental edits,
// diagnostics pushed or pulled, code actions and the commands behind them,
// and the settings from every source a client uses.
'use strict';

const cp = require('child_process');
const fs = require('fs');
const path = require('path');
const { Client, words, run, assert, program } = require('./lsp_client');

// Raw frames on the server's input, and what it answers: for the lifecycle
// cases no client library would send.
function rawSession(frames) {
  const result = cp.spawnSync(program, ['lsp'], { input: Buffer.concat(frames.map((f) => Buffer.from(f))), timeout: 20000 });
  const out = result.stdout.toString('utf8');
  const messages = [];
  for (const part of out.split(/Content-Length: \d+\r\n\r\n/).slice(1)) messages.push(JSON.parse(part));
  return { status: result.status, messages };
}
function frame(message) {
  const body = Buffer.from(typeof message === 'string' ? message : JSON.stringify(message));
  return Buffer.concat([Buffer.from('Content-Length: ' + body.length + '\r\n\r\n'), body]);
}
const initialize = { jsonrpc: '2.0', id: 1, method: 'initialize', params: { processId: null, capabilities: {} } };

run({
  async 'exit status: 0 after shutdown, 1 without'() {
    let s = rawSession([frame(initialize), frame({ jsonrpc: '2.0', id: 2, method: 'shutdown' }),
      frame({ jsonrpc: '2.0', method: 'exit' })]);
    assert.strictEqual(s.status, 0);
    s = rawSession([frame(initialize), frame({ jsonrpc: '2.0', method: 'exit' })]);
    assert.strictEqual(s.status, 1);
    s = rawSession([frame(initialize)]);  // the pipe closes
    assert.strictEqual(s.status, 1);
  },

  async 'bad frames and unknown methods get errors and the server goes on'() {
    const s = rawSession([
      frame({ jsonrpc: '2.0', id: 0, method: 'textDocument/hover', params: {} }),  // before initialize
      frame(initialize),
      frame('{"jsonrpc": "2.0", "id": 3, "method":'),            // not JSON
      'Content-Length: x\r\n\r\n{}',                              // a length that is none
      'Content-Length: 99999999999999999999\r\n\r\n',
      frame('[1, 2]'),
      frame({ jsonrpc: '2.0', id: 4, method: 'no/such/request' }),
      frame({ jsonrpc: '2.0', method: 'no/such/notification' }),
      frame({ jsonrpc: '2.0', id: 5, method: 'textDocument/codeAction', params: { textDocument: 7 } }),
      frame({ jsonrpc: '2.0', method: '$/cancelRequest', params: { id: 4 } }),
      frame({ jsonrpc: '2.0', id: 6, method: 'shutdown' }),
      frame({ jsonrpc: '2.0', id: 7, method: 'shutdown' }),
      frame({ jsonrpc: '2.0', method: 'exit' }),
    ]);
    assert.strictEqual(s.status, 0);
    const byId = new Map(s.messages.filter((m) => m.id !== undefined && m.id !== null).map((m) => [m.id, m]));
    assert.strictEqual(byId.get(0).error.code, -32002);
    assert.ok(byId.get(1).result.capabilities);
    assert.strictEqual(byId.get(4).error.code, -32601);
    assert.strictEqual(byId.get(5).error.code, -32602);
    assert.strictEqual(byId.get(6).result, null);
    assert.strictEqual(byId.get(7).error.code, -32600);
    const parseErrors = s.messages.filter((m) => m.error && m.error.code === -32700);
    assert.ok(parseErrors.length >= 3, JSON.stringify(s.messages));
    assert.ok(s.messages.some((m) => m.error && m.error.code === -32600 && m.id === null));
  },

  async 'the server ends when its client process does'() {
    // A client that never closes the pipe but is gone.
    const sleeper = cp.spawn('sleep', ['30']);
    const server = cp.spawn(program, ['lsp'], { stdio: ['pipe', 'pipe', 'inherit'] });
    const ended = new Promise((resolve) => server.on('exit', resolve));
    server.stdin.write(frame({ ...initialize, params: { processId: sleeper.pid, capabilities: {} } }));
    sleeper.kill();
    const timer = setTimeout(() => server.kill(), 10000);
    assert.strictEqual(await ended, 1);
    clearTimeout(timer);
  },

  async 'utf-8 positions when offered: accents, CR LF, a character outside the BMP'() {
    const client = new Client({ capabilities: { general: { positionEncodings: ['utf-16', 'utf-8'] } } });
    const result = await client.initialize();
    assert.strictEqual(result.capabilities.positionEncoding, 'utf-8');
    assert.strictEqual(result.capabilities.textDocumentSync.change, 2);
    const uri = await client.open('a.txt', 'Caf\u00e9 wrods here.\r\n\u{1F600} wrods too.\n');
    // (The accented word is no English word.)
    const d = (await client.nextDiagnostics(uri)).filter((x) => x.data.word === 'wrods');
    assert.strictEqual(d.length, 2);
    assert.deepStrictEqual(d[0].range, { start: { line: 0, character: 6 }, end: { line: 0, character: 11 } });
    assert.deepStrictEqual(d[1].range, { start: { line: 1, character: 5 }, end: { line: 1, character: 10 } });
    assert.strictEqual(d[0].source, 'tirvak');
    assert.strictEqual(d[0].severity, 3);
    assert.ok(d[0].data.suggestions.includes('words'), JSON.stringify(d[0].data));
    assert.strictEqual(await client.stop(), 0);
  },

  async 'utf-16 positions otherwise, and incremental edits in them'() {
    const client = new Client();
    const result = await client.initialize();
    assert.strictEqual(result.capabilities.positionEncoding, 'utf-16');
    const uri = await client.open('b.txt', '\u{1F600}\u00a7 wrods\r\nfine line\r\nmore wrods\r\n');
    let d = await client.nextDiagnostics(uri);
    assert.deepStrictEqual(d.map((x) => x.range.start), [{ line: 0, character: 4 }, { line: 2, character: 5 }]);
    // Replace the first wrods, after the surrogate pair, with "words".
    client.change(uri, [{ range: { start: { line: 0, character: 4 }, end: { line: 0, character: 9 } }, text: 'words' }]);
    d = await client.nextDiagnostics(uri);
    assert.deepStrictEqual(d.map((x) => x.range.start), [{ line: 2, character: 5 }]);
    // A new line with a misspelling inserted before the last: the last moves down.
    client.change(uri, [{ range: { start: { line: 1, character: 0 }, end: { line: 1, character: 0 } }, text: 'an extar line\r\n' }]);
    d = await client.nextDiagnostics(uri);
    assert.deepStrictEqual(words(d), ['extar', 'wrods']);
    assert.deepStrictEqual(d.map((x) => x.range.start.line), [1, 3]);
    // Lines joined across a CR LF, then the whole text replaced.
    client.change(uri, [{ range: { start: { line: 1, character: 13 }, end: { line: 2, character: 0 } }, text: ' ' }]);
    d = await client.nextDiagnostics(uri);
    assert.deepStrictEqual(d.map((x) => [x.data.word, x.range.start.line]), [['extar', 1], ['wrods', 2]]);
    client.change(uri, [{ text: 'all new wrods' }]);
    d = await client.nextDiagnostics(uri);
    assert.deepStrictEqual(d.map((x) => [x.data.word, x.range.start.line, x.range.start.character]), [['wrods', 0, 8]]);
    // Edits out of range are clamped, never refused.
    client.change(uri, [{ range: { start: { line: 9, character: 0 }, end: { line: 12, character: 4 } }, text: ' tset' }]);
    d = await client.nextDiagnostics(uri);
    assert.deepStrictEqual(words(d), ['wrods', 'tset']);
    assert.strictEqual(await client.stop(), 0);
  },

  async 'code actions: replacements, and the three commands run on the server'() {
    const client = new Client({ capabilities: { textDocument: { codeAction: { codeActionLiteralSupport: { codeActionKind: { valueSet: ['quickfix'] } } } } } });
    const result = await client.initialize();
    assert.deepStrictEqual(result.capabilities.executeCommandProvider.commands.sort(),
      ['tirvak.addToUserDictionary', 'tirvak.addToWorkspaceDictionary', 'tirvak.ignoreInDocument', 'tirvak.replace']);
    const a = await client.open('a.txt', 'Tirvakish is wrods.\nMore wrods and zorbleflap.\n');
    const b = await client.open('b.txt', 'Another Tirvakish line.\n');
    let da = await client.nextDiagnostics(a);
    await client.nextDiagnostics(b);
    assert.deepStrictEqual(words(da), ['Tirvakish', 'wrods', 'wrods', 'zorbleflap']);
    const actions = await client.connection.sendRequest('textDocument/codeAction', {
      textDocument: { uri: a }, range: da[1].range, context: { diagnostics: [da[1]] },
    });
    const replace = actions.find((x) => x.edit);
    assert.strictEqual(replace.kind, 'quickfix');
    assert.strictEqual(replace.isPreferred, true);
    const edit = replace.edit.changes[a][0];
    assert.deepStrictEqual(edit.range, da[1].range);
    assert.ok(da[1].data.suggestions.includes(edit.newText));
    const titles = actions.filter((x) => x.command).map((x) => x.command.command);
    assert.deepStrictEqual(titles, ['tirvak.addToUserDictionary', 'tirvak.addToWorkspaceDictionary', 'tirvak.ignoreInDocument']);

    // To the user dictionary: the file is written, both documents re-checked.
    const user = actions.find((x) => x.command && x.command.command === 'tirvak.addToUserDictionary');
    await client.connection.sendRequest('workspace/executeCommand', user.command);
    da = await client.nextDiagnostics(a);
    assert.deepStrictEqual(words(da), ['Tirvakish', 'zorbleflap']);
    const listed = cp.spawnSync(program, ['-p', client.personal, 'dict', 'list', client.personal]).stdout.toString();
    assert.ok(listed.split('\n').includes('wrods'), listed);

    // To the workspace dictionary: its file in the workspace folder.
    await client.connection.sendRequest('workspace/executeCommand',
      { command: 'tirvak.addToWorkspaceDictionary', arguments: ['Tirvakish', a] });
    da = await client.nextDiagnostics(a);
    const db = await client.nextDiagnostics(b);
    assert.deepStrictEqual(words(da), ['zorbleflap']);
    assert.deepStrictEqual(words(db), []);
    assert.strictEqual(fs.readFileSync(path.join(client.workspace, '.tirvak-words'), 'utf8'), 'Tirvakish\n');

    // Ignored in one document only.
    const c = await client.open('c.txt', 'zorbleflap\n');
    await client.nextDiagnostics(c);
    await client.connection.sendRequest('workspace/executeCommand',
      { command: 'tirvak.ignoreInDocument', arguments: [a, 'zorbleflap'] });
    assert.deepStrictEqual(words(await client.nextDiagnostics(a)), []);
    client.change(c, [{ text: 'zorbleflap again\n' }]);
    assert.deepStrictEqual(words(await client.nextDiagnostics(c)), ['zorbleflap']);

    // A command with arguments of the wrong kind fails, and nothing is lost.
    await assert.rejects(client.connection.sendRequest('workspace/executeCommand',
      { command: 'tirvak.addToUserDictionary', arguments: [42] }));
    await assert.rejects(client.connection.sendRequest('workspace/executeCommand',
      { command: 'tirvak.addToUserDictionary', arguments: ['two words'] }));
    assert.strictEqual(await client.stop(), 0);
  },

  async 'a client without code action literals gets every fix as a command; replacements come back as workspace/applyEdit'() {
    const client = new Client({ capabilities: { workspace: { applyEdit: true } } });
    const applied = [];
    client.connection.onRequest('workspace/applyEdit', (params) => { applied.push(params); return { applied: true }; });
    await client.initialize();
    const uri = await client.open('a.txt', 'It is is wrods.\n');
    const d = await client.nextDiagnostics(uri);
    assert.deepStrictEqual(d.map((x) => x.code), ['doubled-word', 'misspelled']);
    const fixes = async (diagnostic) => {
      const actions = await client.connection.sendRequest('textDocument/codeAction', {
        textDocument: { uri }, range: diagnostic.range, context: { diagnostics: [diagnostic] },
      });
      // Commands only: a title, a command name and its arguments.
      for (const a of actions) assert.deepStrictEqual(Object.keys(a).sort(), ['arguments', 'command', 'title']);
      return actions;
    };
    const cases = [
      // diagnostic, the first command's title, the edit it makes
      [d[1], 'Replace with \u2018' + d[1].data.suggestions[0] + '\u2019', { range: d[1].range, newText: d[1].data.suggestions[0] }],
      [d[0], 'Remove the doubled \u2018is\u2019',
        { range: { start: { line: 0, character: 5 }, end: { line: 0, character: 8 } }, newText: '' }],
    ];
    for (const [diagnostic, title, change] of cases) {
      const first = (await fixes(diagnostic))[0];
      assert.strictEqual(first.title, title);
      assert.strictEqual(first.command, 'tirvak.replace');
      applied.length = 0;
      assert.strictEqual(await client.connection.sendRequest('workspace/executeCommand', first), null);
      while (applied.length === 0) await new Promise((r) => setTimeout(r, 10));
      assert.deepStrictEqual(applied[0].edit, { changes: { [uri]: [change] } });
    }
    const misspelled = (await fixes(d[1])).map((a) => a.command);
    assert.deepStrictEqual(misspelled.slice(-3), ['tirvak.addToUserDictionary', 'tirvak.addToWorkspaceDictionary', 'tirvak.ignoreInDocument']);
    assert.strictEqual(misspelled.filter((c) => c === 'tirvak.replace').length, Math.min(5, d[1].data.suggestions.length));
    // Arguments of the wrong kind fail.
    for (const args of [[uri], [uri, 'no range', 'x'], [uri, d[1].range, 7]]) {
      await assert.rejects(client.connection.sendRequest('workspace/executeCommand', { command: 'tirvak.replace', arguments: args }));
    }
    assert.strictEqual(await client.stop(), 0);

    // A client that cannot apply edits gets the three commands alone.
    const plain = new Client();
    await plain.initialize();
    const p = await plain.open('a.txt', 'wrods\n');
    const pd = await plain.nextDiagnostics(p);
    const actions = await plain.connection.sendRequest('textDocument/codeAction', {
      textDocument: { uri: p }, range: pd[0].range, context: { diagnostics: [pd[0]] },
    });
    assert.deepStrictEqual(actions.map((a) => a.command),
      ['tirvak.addToUserDictionary', 'tirvak.addToWorkspaceDictionary', 'tirvak.ignoreInDocument']);
    assert.strictEqual(await plain.stop(), 0);
  },

  async 'words added by the server last: a new session sees them'() {
    const first = new Client();
    await first.initialize();
    const uri = await first.open('a.txt', 'Glorbix and Frumpet.\n');
    assert.deepStrictEqual(words(await first.nextDiagnostics(uri)), ['Glorbix', 'Frumpet']);
    await first.connection.sendRequest('workspace/executeCommand',
      { command: 'tirvak.addToUserDictionary', arguments: ['Glorbix'] });
    await first.connection.sendRequest('workspace/executeCommand',
      { command: 'tirvak.addToWorkspaceDictionary', arguments: ['Frumpet'] });
    // A word another program adds to the shared personal dictionary counts
    // here too, without any message from the client.
    const u2 = await first.open('b.txt', 'Quorflax here.\n');
    assert.deepStrictEqual(words(await first.nextDiagnostics(u2)), ['Quorflax']);
    const added = cp.spawnSync(program, ['-p', first.personal, 'dict', 'add', first.personal, 'Quorflax']);
    assert.strictEqual(added.status, 0, added.stderr.toString());
    assert.deepStrictEqual(words(await first.nextDiagnostics(u2)), []);
    assert.strictEqual(await first.stop(), 0);
    // The same dictionary and workspace from a new server.
    const out = cp.spawnSync(program, ['-p', first.personal, 'list'], { input: 'Glorbix\n' }).stdout.toString();
    assert.strictEqual(out, '');
    assert.strictEqual(fs.readFileSync(path.join(first.workspace, '.tirvak-words'), 'utf8'), 'Frumpet\n');
  },

  async 'settings: initializationOptions, didChangeConfiguration, workspace/configuration'() {
    const client = new Client({ options: { severity: 'warning', ignoreWords: ['wrods'] } });
    await client.initialize();
    const uri = await client.open('a.txt', 'wrods and extar\n');
    let d = await client.nextDiagnostics(uri);
    assert.deepStrictEqual(words(d), ['extar']);
    assert.strictEqual(d[0].severity, 2);
    client.connection.sendNotification('workspace/didChangeConfiguration',
      { settings: { tirvak: { severity: 'error', ignoreWords: [] } } });
    d = await client.nextDiagnostics(uri);
    assert.deepStrictEqual(words(d), ['wrods', 'extar']);
    assert.strictEqual(d[0].severity, 1);
    assert.strictEqual(await client.stop(), 0);

    const asking = new Client({ capabilities: { workspace: { configuration: true } }, configuration: { severity: 'hint', language: 'en_GB' } });
    await asking.initialize();
    const u2 = await asking.open('b.txt', 'The colour of extar.\n');
    // The answer to the server's question arrives and the document is published again.
    let seen = [];
    for (let i = 0; i < 3 && !(seen.length && seen[0].severity === 4); i++) seen = await asking.nextDiagnostics(u2);
    assert.ok(asking.configurationAsked >= 1);
    assert.deepStrictEqual(words(seen), ['extar']);
    assert.strictEqual(seen[0].severity, 4);
    assert.strictEqual(await asking.stop(), 0);
  },

  async 'what is checked follows the language id'() {
    const client = new Client();
    await client.initialize();
    const md = await client.open('a.md', '# Titel wrods\n\n```cpp\nint extar;\n```\nSee `tset` and [linkk](http://example.com/wrods).\n', 'markdown');
    assert.deepStrictEqual(words(await client.nextDiagnostics(md)), ['Titel', 'wrods', 'linkk']);
    const cpp = await client.open('a.cpp', 'int wrodCount = 0;  // the extar count\nconst char* s = "a tset";\n', 'cpp');
    assert.deepStrictEqual(words(await client.nextDiagnostics(cpp)), ['extar', 'tset']);
    const commit = await client.open('COMMIT_EDITMSG', 'Fix the wrods\n# Plese enter the message\n', 'git-commit');
    assert.deepStrictEqual(words(await client.nextDiagnostics(commit)), ['wrods']);
    const html = await client.open('a.html', '<p class="wrods">extar</p>\n', 'html');
    assert.deepStrictEqual(words(await client.nextDiagnostics(html)), ['extar']);
    // Identifiers too, split at their word boundaries; strings no more.
    client.connection.sendNotification('workspace/didChangeConfiguration',
      { settings: { tirvak: { check: { identifiers: true, strings: false } } } });
    const d = await client.nextDiagnostics(cpp);
    assert.deepStrictEqual(d.map((x) => [x.data.word, x.range.start.character]), [['wrod', 4], ['extar', 27]]);
    assert.strictEqual(await client.stop(), 0);
  },

  async 'pull diagnostics when the client declares them, and then no push'() {
    const client = new Client({ capabilities: { textDocument: { diagnostic: {} }, workspace: { diagnostics: { refreshSupport: true } } } });
    const result = await client.initialize();
    assert.ok(result.capabilities.diagnosticProvider);
    const uri = await client.open('a.txt', 'one wrods\n');
    const report = await client.connection.sendRequest('textDocument/diagnostic', { textDocument: { uri } });
    assert.strictEqual(report.kind, 'full');
    assert.deepStrictEqual(words(report.items), ['wrods']);
    client.change(uri, [{ range: { start: { line: 0, character: 4 }, end: { line: 0, character: 9 } }, text: 'extar' }]);
    const again = await client.connection.sendRequest('textDocument/diagnostic', { textDocument: { uri } });
    assert.deepStrictEqual(words(again.items), ['extar']);
    await client.connection.sendRequest('workspace/executeCommand', { command: 'tirvak.addToUserDictionary', arguments: ['extar'] });
    const after = await client.connection.sendRequest('textDocument/diagnostic', { textDocument: { uri } });
    assert.deepStrictEqual(words(after.items), []);
    assert.ok(client.refreshes >= 1);
    assert.strictEqual(client.published.size, 0);
    assert.strictEqual(await client.stop(), 0);
  },
});
