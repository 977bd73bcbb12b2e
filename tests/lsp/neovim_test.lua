-- Neovim (0.7) headless with tirvak lsp as its language server: a C file
-- with misspellings in its comments gets their diagnostics; the first code
-- action (the first suggestion) is applied; a word is added to the user
-- dictionary through the server's command, and its diagnostic goes.
--   nvim --headless -u NONE -l is 0.9; here: nvim --headless -u NONE -c 'luafile THIS'
local program = os.getenv('TIRVAK_PROGRAM')
local dir = vim.fn.tempname()
vim.fn.mkdir(dir, 'p')
local personal = dir .. '/words.dic'

local function fail(message)
  io.stderr:write('FAIL ' .. message .. '\n')
  vim.cmd('cquit 1')
end

local file = dir .. '/main.c'
vim.fn.writefile({'/* The wrods of a comment, and Glorbix. */', 'int main(void) { return 0; }'}, file)
vim.cmd('edit ' .. file)
vim.bo.filetype = 'c'
local buffer = vim.api.nvim_get_current_buf()

local id = vim.lsp.start_client({
  name = 'tirvak',
  cmd = {program, '-p', personal, 'lsp'},
  root_dir = dir,
  cmd_env = {HOME = dir},
})
if not id then fail('the client did not start') end
vim.lsp.buf_attach_client(buffer, id)
local client = vim.lsp.get_client_by_id(id)

-- The diagnostics with their suggestions (they may come twice).
local function words()
  local list = {}
  for _, d in ipairs(vim.diagnostic.get(buffer)) do
    local data = d.user_data and d.user_data.lsp and d.user_data.lsp.data
    if not data or not data.suggestions then return nil end
    table.insert(list, data.word)
  end
  return table.concat(list, ' ')
end

local function await(expected, what)
  local ok = vim.wait(15000, function() return words() == expected end, 50)
  if not ok then fail(what .. ': got "' .. tostring(words()) .. '", expected "' .. expected .. '"') end
end

await('wrods Glorbix', 'the first diagnostics')

-- The first code action at the first misspelling: its first suggestion.
local d = vim.diagnostic.get(buffer)[1]
local params = {
  textDocument = {uri = vim.uri_from_bufnr(buffer)},
  range = {start = {line = d.lnum, character = d.col}, ['end'] = {line = d.end_lnum, character = d.end_col}},
  context = {diagnostics = {d.user_data.lsp}},
}
local response = client.request_sync('textDocument/codeAction', params, 10000, buffer)
if not response or not response.result or #response.result == 0 then fail('no code actions') end
local action = response.result[1]
if not action.edit then fail('the first action is no edit') end
vim.lsp.util.apply_workspace_edit(action.edit, client.offset_encoding)
if vim.api.nvim_buf_get_lines(buffer, 0, 1, false)[1] ~= '/* The words of a comment, and Glorbix. */' then
  fail('the edit made ' .. vim.api.nvim_buf_get_lines(buffer, 0, 1, false)[1])
end
await('Glorbix', 'after the replacement')

-- Glorbix to the user dictionary, through the action's command.
local actions = client.request_sync('textDocument/codeAction', {
  textDocument = {uri = vim.uri_from_bufnr(buffer)},
  range = {start = {line = 0, character = 31}, ['end'] = {line = 0, character = 31}},
  context = {diagnostics = {}},
}, 10000, buffer).result
local add
for _, a in ipairs(actions) do
  if a.command and a.command.command == 'tirvak.addToUserDictionary' then add = a.command end
end
if not add then fail('no command to add the word') end
client.request_sync('workspace/executeCommand', add, 10000, buffer)
await('', 'after adding the word')
if not vim.fn.readfile(personal, 'b') then fail('no personal dictionary') end

client.stop()
vim.cmd('qall!')
