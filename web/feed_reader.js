// The feed's records read in place from the program's memory by the layout it
// publishes (web/feed_layout.cpp): every record one way, each field by its
// name and type, so a field added to a table there is a field of the objects
// read here. 64-bit integers are read whole, and given as Numbers while they
// are exact (as every tick and count is), as BigInts beyond.

// layout::Type, in its order.
const kTypes = ['bool', 'int8', 'int16', 'int32', 'uint32', 'int64', 'uint64', 'float64', 'text', 'record', 'uint8',
                'uint16', 'string'];
// The tables' own rows, in 32-bit words: layout::Field, Record and Root.
const kFieldWords = 7, kRootWords = 3;

const kLeast = BigInt(Number.MIN_SAFE_INTEGER), kMost = BigInt(Number.MAX_SAFE_INTEGER);
const exact = big => (big >= kLeast && big <= kMost ? Number(big) : big);
const utf8 = new TextDecoder();

// A text of at most count bytes, up to its NUL.
function textAt(d, at, count) {
  const bytes = new Uint8Array(d.buffer, at, count);
  const end = bytes.indexOf(0);
  return utf8.decode(end < 0 ? bytes : bytes.subarray(0, end));
}

// How one element of each type is read at a byte of the memory.
const kScalars = {
  bool: (d, at) => d.getUint8(at) !== 0,
  int8: (d, at) => d.getInt8(at),
  uint8: (d, at) => d.getUint8(at),
  int16: (d, at) => d.getInt16(at, true),
  uint16: (d, at) => d.getUint16(at, true),
  int32: (d, at) => d.getInt32(at, true),
  uint32: (d, at) => d.getUint32(at, true),
  int64: (d, at) => exact(d.getBigInt64(at, true)),
  uint64: (d, at) => exact(d.getBigUint64(at, true)),
  float64: (d, at) => d.getFloat64(at, true),
  // A pointer to a text: null for none.
  string: (d, at) => {
    const pointer = d.getUint32(at, true);
    return pointer === 0 ? null : textAt(d, pointer, new Uint8Array(d.buffer, pointer).indexOf(0));
  },
};

// A field's reader, (d, base) => its value in the record at base: an element,
// an array of them (as many as its counter says, when it has one), or a text.
function fieldReader(field, fields) {
  const { offset, stride, count } = field;
  if (field.type === 'text') return (d, base) => textAt(d, base + offset, count);
  const one = field.type === 'record' ? (d, at) => field.record.read(d, at, []) : kScalars[field.type];
  if (count === 1 && !field.length) return (d, base) => one(d, base + offset);
  const counter = field.length ? fields.get(field.length).offset : -1;
  return (d, base) => {
    const n = counter < 0 ? count : Math.max(0, Math.min(count, d.getInt32(base + counter, true)));
    const values = new Array(n);
    for (let i = 0; i < n; ++i) values[i] = one(d, base + offset + i * stride);
    return values;
  };
}

// A record's reader, read(d, base, skip): its fields as a plain object, but
// those named in skip; a field with no name (a record) gives its own fields.
function recordReader(record) {
  let names = null, readers = null;
  record.read = (d, base, skip) => {
    // Made at the first read, when every table the record's fields name has been read.
    if (readers === null) {
      names = [...record.fields.keys()];
      readers = [...record.fields.values()].map(field => fieldReader(field, record.fields));
    }
    const out = {};
    for (let i = 0; i < readers.length; ++i) {
      if (skip.length > 0 && skip.includes(names[i])) continue;
      if (names[i] === '') Object.assign(out, readers[i](d, base));
      else out[names[i]] = readers[i](d, base);
    }
    return out;
  };
  return record;
}

function fieldNamed(record, name) {
  const field = record.fields.get(name);
  if (!field) throw new Error(`${record.name} has no field "${name}"`);
  return field;
}

// The reader of a field down a path of names ("first.turn") from a record:
// (d, base) => its value in the record at base.
function pathReader(record, path) {
  const names = path.split('.');
  let offset = 0;
  for (const name of names.slice(0, -1)) {
    const holder = fieldNamed(record, name);
    offset += holder.offset;
    record = holder.record;
  }
  const read = fieldReader(fieldNamed(record, names[names.length - 1]), record.fields);
  return (d, base) => read(d, base + offset);
}

// The tables the program publishes, read once: the roots by name, each
// {address, record}, and every record they hold by name. word(at, i): the
// i-th 32-bit word from at; text(pointer): the NUL-ended text there, or null.
function readLayout(published, word, text) {
  const records = new Map();
  function recordAt(pointer) {
    const recordName = text(word(pointer, 0));
    if (records.has(recordName)) return records.get(recordName);
    const record = recordReader({ name: recordName, size: word(pointer, 1), fields: new Map() });
    records.set(recordName, record);
    for (let i = 0, fields = word(pointer, 3); i < word(pointer, 4); ++i) {
      const at = fields + 4 * kFieldWords * i;
      const field = { name: text(word(at, 0)), offset: word(at, 1), type: kTypes[word(at, 2)], count: word(at, 3),
                      stride: word(at, 4), length: text(word(at, 6)) };
      if (field.type === 'record') field.record = recordAt(word(at, 5));
      record.fields.set(field.name, field);
    }
    return record;
  }
  const roots = new Map();
  for (let i = 0; i < word(published, 0); ++i) {
    const at = word(published, 1) + 4 * kRootWords * i;
    roots.set(text(word(at, 0)), { address: word(at, 1), record: recordAt(word(at, 2)) });
  }
  return { roots, records };
}

const named = (map, key, what) => {
  if (!map.has(key)) throw new Error(`the program publishes no ${what} "${key}"`);
  return map.get(key);
};

// The reader of a program (its module): read(root) the record there as a plain
// object, less the fields named in skip; column(root, field, path, first, n) a
// member of the records of a long array (a history) as one array of values;
// at(record, address) a record elsewhere.
export function feedReader(module) {
  let data = new DataView(module.HEAPU8.buffer);
  // A memory that grew has a new buffer.
  const memory = () => (data.buffer === module.HEAPU8.buffer ? data : (data = new DataView(module.HEAPU8.buffer)));
  const word = (at, i) => memory().getUint32(at + 4 * i, true);
  const text = pointer => (pointer === 0 ? null : module.UTF8ToString(pointer));
  const { roots, records } = readLayout(module._WebFeedLayout(), word, text);

  return {
    read(rootName, skip = []) {
      const root = named(roots, rootName, 'record');
      return root.record.read(memory(), root.address, skip);
    },
    // One member (a path of names) of n elements of an array of records, from
    // element first on, round the end to the start (as a ring is read).
    column(rootName, fieldName, path, first, n) {
      const root = named(roots, rootName, 'record'), field = named(root.record.fields, fieldName, 'field');
      const read = pathReader(field.record, path), d = memory(), values = new Array(n);
      const at = i => root.address + field.offset + ((first + i) % field.count) * field.stride;
      for (let i = 0; i < n; ++i) values[i] = read(d, at(i));
      return values;
    },
    at: (recordName, address) => named(records, recordName, 'record').read(memory(), address, []),
  };
}
