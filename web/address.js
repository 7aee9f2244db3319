// The page's address: what the program is handed of it, and what the page
// itself takes from it (a lab run, a world of the answers, a link's moment).

// The program reads and checks the address itself: each key and each value
// goes to it as an argument of its own, in the address's order, repeats and
// all, so that no value can become another key. An argument ends at a NUL,
// so a NUL (%00) goes as \0 and a backslash as \\: no key or value is cut
// short into another, and the program refuses the NUL by its key.
const handedOver = text => text.replaceAll('\\', '\\\\').replaceAll('\0', '\\0');
export const params = new URLSearchParams(location.search);
export const addressArguments = [...params].flat().map(handedOver);
export const labMode = params.has('ticks');
const kAnswerKeys = ['bugs', 'standard', 'multiplier', 'rate', 'restart', 'new'];
export const startsWorld = !labMode && [...kAnswerKeys, 'tick'].some(key => params.has(key));
// A link's moment: the world is shown held there (the program has checked the number).
export const momentTick = startsWorld && params.has('tick') ? Number(params.get('tick')) : null;
// What a world from a file keeps of the address: the pace, and the seed of the dialog's worlds after it.
export const fileArguments = labMode ? [] : ['seed', 'tps'].filter(key => params.has(key))
  .flatMap(key => [key, handedOver(params.get(key))]);
