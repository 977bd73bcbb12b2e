// A language client for the tests: starts `tirvak lsp` with a home and a
// personal dictionary of its own, speaks to it through
// vscode-languageserver-protocol, and collects what the server sends.
'use strict';

const assert = require('assert');
const cp = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const rpc = require('vscode-languageserver-protocol/node');

const program = process.env.TIRVAK_PROGRAM;

function tempDir() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'tirvak-lsp-'));
}

function uriOf(file) {
  return 'file://' + file.split('/').map(encodeURIComponent).join('/');
}

class Client {
  // capabilities: the client's; options: initializationOptions; args: more
  // command-line arguments.
  constructor({ capabilities = {}, options, args = [], configuration } = {}) {
    this.home = tempDir();
    this.workspace = path.join(this.home, 'project');
    fs.mkdirSync(this.workspace);
    this.personal = path.join(this.home, 'words.dic');
    this.process = cp.spawn(program, ['-p', this.personal, ...args, 'lsp'], {
      env: { ...process.env, HOME: this.home },
      stdio: ['pipe', 'pipe', 'pipe'],
    });
    this.stderr = '';
    this.process.stderr.on('data', (d) => { this.stderr += d; });
    this.exited = new Promise((resolve) => this.process.on('exit', (code) => resolve(code)));
    this.connection = rpc.createProtocolConnection(
      new rpc.StreamMessageReader(this.process.stdout), new rpc.StreamMessageWriter(this.process.stdin));
    this.published = new Map();  // uri -> the latest diagnostics
    this.waiters = [];
    this.configurationAsked = 0;
    this.refreshes = 0;
    this.messages = [];
    this.connection.onNotification('textDocument/publishDiagnostics', (params) => {
      // Diagnostics come first with the suggestions the server knows, and
      // again once it has found the rest: the tests take the whole ones.
      this.publications = (this.publications || 0) + 1;
      if (params.diagnostics.some((d) => !d.data || !d.data.suggestions)) return;
      this.published.set(params.uri, params.diagnostics);
      const waiting = this.waiters;
      this.waiters = [];
      for (const w of waiting) w();
    });
    this.connection.onNotification('window/showMessage', (params) => this.messages.push(params));
    this.connection.onRequest('workspace/configuration', (params) => {
      this.configurationAsked++;
      return params.items.map(() => this.configuration || null);
    });
    this.connection.onRequest('workspace/diagnostic/refresh', () => { this.refreshes++; return null; });
    this.configuration = configuration;
    this.connection.listen();
    this.capabilities = capabilities;
    this.options = options;
  }

  async initialize() {
    const result = await this.connection.sendRequest('initialize', {
      processId: process.pid,
      rootUri: uriOf(this.workspace),
      workspaceFolders: [{ uri: uriOf(this.workspace), name: 'project' }],
      capabilities: this.capabilities,
      initializationOptions: this.options,
    });
    this.connection.sendNotification('initialized', {});
    this.encoding = result.capabilities.positionEncoding;
    return result;
  }

  uri(name) { return uriOf(path.join(this.workspace, name)); }

  // The next diagnostics published for uri (after whatever was sent last).
  nextDiagnostics(uri, timeoutMs = 5000) {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error('no diagnostics for ' + uri)), timeoutMs);
      const check = () => {
        if (this.published.has(uri)) {
          clearTimeout(timer);
          const d = this.published.get(uri);
          this.published.delete(uri);
          resolve(d);
        } else {
          this.waiters.push(check);
        }
      };
      check();
    });
  }

  async open(name, text, languageId = 'plaintext') {
    const uri = this.uri(name);
    this.versions = this.versions || {};
    this.versions[uri] = 1;
    this.connection.sendNotification('textDocument/didOpen', {
      textDocument: { uri, languageId, version: 1, text },
    });
    return uri;
  }

  change(uri, contentChanges) {
    this.versions[uri]++;
    this.connection.sendNotification('textDocument/didChange', {
      textDocument: { uri, version: this.versions[uri] }, contentChanges,
    });
  }

  async stop() {
    await this.connection.sendRequest('shutdown');
    this.connection.sendNotification('exit');
    const code = await this.exited;
    this.connection.dispose();
    return code;
  }
}

// The words a diagnostic list marks, in order.
function words(diagnostics) { return diagnostics.map((d) => d.data.word); }

// Runs the named async tests in order; exits non-zero on the first failure.
async function run(tests) {
  for (const [name, test] of Object.entries(tests)) {
    try {
      await test();
      console.log('ok   ' + name);
    } catch (e) {
      console.log('FAIL ' + name);
      console.log(e && e.stack ? e.stack : e);
      process.exit(1);
    }
  }
  process.exit(0);
}

module.exports = { Client, words, run, assert, tempDir, uriOf, program };
