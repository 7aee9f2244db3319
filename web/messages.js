// The panel's message line: what the latest action said, the feed's (a file
// written, or why not) or the page's own, for a few seconds.
import { $, setText } from './shared.js';
import { latestFeed } from './feed.js';

const kMessageMs = 6000;
let ownSaid = null;  // the page's own latest message {text, failed, at}
let feedSaidSerial = 0, feedSaidAt = 0;

export function panelSay(text, failed) { ownSaid = { text, failed, at: performance.now() }; showSaid(); }

export function showSaid() {
  const now = performance.now();
  const feed = latestFeed();
  let said = null;
  if (feed && feed.said.serial > 0) {
    if (feed.said.serial !== feedSaidSerial) { feedSaidSerial = feed.said.serial; feedSaidAt = now - feed.said.ageMs; }
    said = { text: feed.said.text, failed: feed.said.failed, at: feedSaidAt };
  }
  if (ownSaid && (!said || ownSaid.at >= said.at)) said = ownSaid;
  const fresh = said && now - said.at < kMessageMs;
  setText($('said'), fresh ? said.text : '');
  $('said').classList.toggle('failed', Boolean(fresh && said.failed));
}
