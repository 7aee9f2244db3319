// A world file opened in the page, or dropped on it, goes on as with vantrel
// --load: the reader checks it in a new program first, so a bad file is
// refused in one line and the world that runs goes on.
import { $, body, say } from './shared.js';
import { fileArguments } from './address.js';
import { adopt, load } from './program.js';

// More than any world file holds, so that a larger file is told from one by the reader itself.
const kMostBytesRead = 4 << 20;

// The name the file had, as the reader's messages name it, in the program's folder.
function fileName(name) {
  return /^[^/\0]+$/.test(name) && name !== '.' && name !== '..' ? name : 'opened.world';
}

async function openWorldFile(file) {
  say(`Opening ${file.name}…`);
  try {
    const session = await load('file');
    const name = fileName(file.name);
    session.module.FS.writeFile(name, new Uint8Array(await file.slice(0, kMostBytesRead).arrayBuffer()));
    const problem = session.module.ccall('WebCheckWorldFile', 'string', ['string'], [name]);
    if (problem) { say(problem); return; }
    adopt(session);
    say('');
    session.module.callMain(['--load', name, ...fileArguments]);
  } catch (error) {
    say(`${file.name}: cannot be read: ${error.message || error}`);
  }
}

$('open').addEventListener('change', event => {
  const [file] = event.target.files;
  event.target.value = '';
  if (file) openWorldFile(file);
});

const carriesFiles = event => [...(event.dataTransfer?.types || [])].includes('Files');
document.addEventListener('dragover', event => {
  if (!carriesFiles(event)) return;
  event.preventDefault();
  event.dataTransfer.dropEffect = 'copy';
  body.classList.add('dropping');
});
document.addEventListener('dragleave', event => {
  if (event.relatedTarget === null) body.classList.remove('dropping');
});
document.addEventListener('drop', event => {
  if (!carriesFiles(event)) return;
  event.preventDefault();
  body.classList.remove('dropping');
  const [file] = event.dataTransfer.files;
  if (file) openWorldFile(file);
});
