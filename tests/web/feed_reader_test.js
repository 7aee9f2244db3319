// The page's reader of the feed's records (web/feed_reader.js) on a memory
// laid out by hand as the program lays out its tables (web/feed_layout.h):
// every type read at its width, 64-bit integers whole, texts within their
// arrays, arrays as long as their counters say, merged records, rings read
// as columns, and a clear error for a record the program does not publish.
'use strict';

const assert = require('node:assert/strict');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { test } = require('node:test');

const source = process.env.VANTREL_SOURCE || path.resolve(__dirname, '../..');
const reader = () => import(pathToFileURL(path.join(source, 'web/feed_reader.js')));

const kTypes = {
  bool: 0, int8: 1, int16: 2, int32: 3, uint32: 4, int64: 5, uint64: 6, float64: 7, text: 8, record: 9, uint8: 10,
  uint16: 11, string: 12,
};
const kWidths = { bool: 1, int8: 1, uint8: 1, int16: 2, uint16: 2, int32: 4, uint32: 4, int64: 8, uint64: 8, float64: 8,
                  text: 1, string: 4 };

// A program's memory: its tables written as layout::Field (7 words), Record
// (5) and Root (3) lie, records placed in it, and the module the reader takes.
function memory() {
  const buffer = new ArrayBuffer(1 << 16);
  const d = new DataView(buffer), bytes = new Uint8Array(buffer);
  let next = 16;
  const place = (size, align = 8) => {
    next = Math.ceil(next / align) * align;
    next += size;
    return next - size;
  };
  const text = s => {
    const b = new TextEncoder().encode(s + '\0'), at = place(b.length, 1);
    bytes.set(b, at);
    return at;
  };
  const words = list => {
    const at = place(4 * list.length, 4);
    list.forEach((w, i) => d.setUint32(at + 4 * i, w, true));
    return at;
  };
  const record = (name, size, fields) => words([text(name), size, 8, words(fields.flatMap(f => [
    text(f.name), f.offset, kTypes[f.type], f.count ?? 1, f.stride ?? kWidths[f.type], f.record ?? 0,
    f.length ? text(f.length) : 0])), fields.length]);
  const module = {
    HEAPU8: bytes,
    UTF8ToString: at => new TextDecoder().decode(bytes.subarray(at, bytes.indexOf(0, at))),
    publish: roots => { module._WebFeedLayout = () => words([roots.length, words(roots.flat())]); },
  };
  return { d, bytes, place, text, record, module };
}

// A holder of four samples, each of every scalar type and a text, published as "holder".
function holder() {
  const m = memory();
  const sample = m.record('Sample', 48, [
    { name: 'tick', offset: 0, type: 'int64' }, { name: 'big', offset: 8, type: 'uint64' },
    { name: 'small', offset: 16, type: 'int8' }, { name: 'byte', offset: 17, type: 'uint8' },
    { name: 'mid', offset: 18, type: 'int16' }, { name: 'wide', offset: 20, type: 'uint32' },
    { name: 'flag', offset: 24, type: 'bool' }, { name: 'half', offset: 26, type: 'uint16' },
    { name: 'said', offset: 28, type: 'string' }, { name: 'ratio', offset: 32, type: 'float64' },
    { name: 'name', offset: 40, type: 'text', count: 8 },
  ]);
  const inner = m.record('Inner', 4, [{ name: 'a', offset: 0, type: 'int32' }]);
  const record = m.record('Holder', 208, [
    { name: 'count', offset: 0, type: 'int32' },
    { name: 'items', offset: 8, type: 'record', count: 4, stride: 48, record: sample, length: 'count' },
    { name: '', offset: 200, type: 'record', record: inner },
    { name: 'label', offset: 204, type: 'text', count: 4 },
  ]);
  const at = m.place(216);  // and a byte past it, which no text of the holder's reaches
  m.module.publish([[m.text('holder'), at, record]]);
  const item = i => at + 8 + 48 * i;
  const said = m.text('turn 60° left');
  for (let i = 0; i < 4; ++i) {
    m.d.setBigInt64(item(i), BigInt(i * 100), true);
    m.d.setBigUint64(item(i) + 8, 2n ** 40n + BigInt(i), true);
    m.d.setInt8(item(i) + 16, -5);
    m.d.setUint8(item(i) + 17, 250);
    m.d.setInt16(item(i) + 18, -300, true);
    m.d.setUint32(item(i) + 20, 4000000000, true);
    m.d.setUint8(item(i) + 24, 2);
    m.d.setUint16(item(i) + 26, 65000, true);
    m.d.setUint32(item(i) + 28, i === 0 ? said : 0, true);
    m.d.setFloat64(item(i) + 32, 0.1, true);
    m.bytes.set(new TextEncoder().encode('héllo\0'), item(i) + 40);
  }
  m.d.setInt32(at, 2, true);
  m.d.setInt32(at + 200, 7, true);
  m.bytes.set(new TextEncoder().encode('abcdX'), at + 204);
  return { ...m, at, item };
}

test('EveryTypeIsReadAtItsWidthAnd64BitIntegersWhole', async () => {
  const { feedReader } = await reader();
  const m = holder();
  m.d.setBigInt64(m.item(1), -(2n ** 40n + 7n), true);
  m.d.setBigUint64(m.item(1) + 8, 2n ** 64n - 1n, true);
  const [first, second] = feedReader(m.module).read('holder').items;
  assert.deepEqual(first, {
    tick: 0, big: 2 ** 40, small: -5, byte: 250, mid: -300, wide: 4000000000, flag: true, half: 65000,
    said: 'turn 60° left', ratio: 0.1, name: 'héllo',
  });
  assert.equal(second.said, null, 'no text behind a null pointer');
  assert.equal(second.tick, -(2 ** 40 + 7));
  // Past the exact Numbers, a BigInt rather than a Number rounded.
  assert.equal(second.big, 2n ** 64n - 1n);
  m.d.setBigInt64(m.item(0), 2n ** 53n + 1n, true);
  assert.equal(feedReader(m.module).read('holder').items[0].tick, 2n ** 53n + 1n);
});

test('ArraysTextsAndMergedRecordsReadAsTheirTablesSay', async () => {
  const { feedReader } = await reader();
  const m = holder();
  const records = feedReader(m.module);
  const read = records.read('holder');
  assert.equal(read.items.length, 2, 'the counter says two are in use');
  assert.equal(read.a, 7, 'a merged record\'s fields are its holder\'s');
  assert.equal(read.label, 'abcd', 'a text that fills its array ends there');
  assert.deepEqual(Object.keys(records.read('holder', ['items'])), ['count', 'a', 'label']);
  // A counter is trusted only within the array's room.
  for (const [count, length] of [[9, 4], [-1, 0], [0, 0]]) {
    m.d.setInt32(m.at, count, true);
    assert.equal(records.read('holder').items.length, length, `counter ${count}`);
  }
  // A ring read as a column, from its first element round to the start.
  assert.deepEqual(records.column('holder', 'items', 'tick', 3, 4), [300, 0, 100, 200]);
  assert.equal(records.at('Sample', m.item(2)).tick, 200);
});

test('ARecordOrFieldNotPublishedIsNamed', async () => {
  const { feedReader } = await reader();
  const records = feedReader(holder().module);
  assert.throws(() => records.read('readout'), /publishes no record "readout"/);
  assert.throws(() => records.column('holder', 'samples', 'tick', 0, 1), /publishes no field "samples"/);
  assert.throws(() => records.column('holder', 'items', 'when', 0, 1), /Sample has no field "when"/);
  assert.throws(() => records.at('Bucket', 0), /publishes no record "Bucket"/);
});
