// How the page reads the feed's records in place: each record's fields by
// name, offset and type, written once in feed_layout.cpp and published by
// WebFeedLayout to web/feed_reader.js. A field is one line there: its type and
// length come from the member itself, and the build fails when a record has a
// member that its table leaves out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <type_traits>

namespace layout {

// What a field holds, as the page reads it: a number of one of these widths,
// a NUL-ended text in a char array or behind a pointer (a name in a table),
// or a record with a table of its own.
enum class Type : std::uint32_t {
  kBool, kInt8, kInt16, kInt32, kUint32, kInt64, kUint64, kFloat64, kText, kRecord, kUint8, kUint16, kString
};

struct Record;

// The page reads these tables as they lie, a word per member (a pointer is a
// word in WebAssembly's 32-bit memory): a field is 7 words, a record 5, a root 3.
struct Field {
  const char* name;     // "" for a record whose fields the page reads as its holder's own
  std::uint32_t offset; // from the start of the record
  Type type;
  std::uint32_t count;  // elements: 1, or the array's length (a text's bytes)
  std::uint32_t stride; // bytes from one element to the next
  const Record* record; // kRecord: the element's table; else null
  const char* length;   // an array whose elements in use a field of the same record counts; else null
};

struct Record {
  const char* name;
  std::uint32_t size, align;
  const Field* fields;
  std::uint32_t fieldCount;
};

// A record the page reads at a fixed place: one of the feed's, or a constant.
struct Root {
  const char* name;
  const void* address;
  const Record* record;
};

template <typename T>
constexpr Type kTypeOf = Type::kRecord;
template <> inline constexpr Type kTypeOf<bool> = Type::kBool;
template <> inline constexpr Type kTypeOf<char> = Type::kText;
template <> inline constexpr Type kTypeOf<std::int8_t> = Type::kInt8;
template <> inline constexpr Type kTypeOf<std::uint8_t> = Type::kUint8;
template <> inline constexpr Type kTypeOf<std::int16_t> = Type::kInt16;
template <> inline constexpr Type kTypeOf<std::uint16_t> = Type::kUint16;
template <> inline constexpr Type kTypeOf<std::int32_t> = Type::kInt32;
template <> inline constexpr Type kTypeOf<std::uint32_t> = Type::kUint32;
template <> inline constexpr Type kTypeOf<std::int64_t> = Type::kInt64;
template <> inline constexpr Type kTypeOf<std::uint64_t> = Type::kUint64;
template <> inline constexpr Type kTypeOf<double> = Type::kFloat64;
template <> inline constexpr Type kTypeOf<const char*> = Type::kString;

// Each record's table, defined in feed_layout.cpp before any table that holds it.
template <typename R>
extern const Record kRecordOf;

// A field of type Member (a scalar, a record, or an array of either) at offset.
template <typename Member>
constexpr Field FieldOf(const char* name, std::size_t offset, const char* length = nullptr) {
  using Element = std::remove_all_extents_t<Member>;
  static_assert(std::rank_v<Member> <= 1, "the page reads arrays of one dimension");
  static_assert(kTypeOf<Element> != Type::kRecord || std::is_class_v<Element>,
                "a number of a width the page has no type for");
  const std::uint32_t count = std::is_array_v<Member> ? std::extent_v<Member> : 1;
  const Record* record = nullptr;
  if constexpr (kTypeOf<Element> == Type::kRecord) record = &kRecordOf<Element>;
  return {name, static_cast<std::uint32_t>(offset), kTypeOf<Element>, count, sizeof(Element), record, length};
}

constexpr std::uint32_t AlignOf(const Field& f) {
  if (f.type == Type::kRecord) return f.record->align;
  return f.type == Type::kText ? 1 : f.stride;
}

constexpr std::uint32_t AlignedUp(std::uint32_t at, std::uint32_t align) { return (at + align - 1) / align * align; }

constexpr bool IsField(const Field* fields, std::uint32_t count, const char* name, Type type) {
  for (std::uint32_t i = 0; i < count; ++i) {
    const char* a = fields[i].name;
    const char* b = name;
    while (*a != '\0' && *a == *b) ++a, ++b;
    if (*a == *b) return fields[i].type == type && fields[i].count == 1;
  }
  return false;
}

// True when the fields, in the members' order, are every member of a record
// of this size and alignment: each lies where the one before it ends (past
// the padding its alignment needs), and the last ends at the record's end.
// A member left out (wider than the padding around it) makes a gap here, as
// does an array's count that names no counter of the record's.
constexpr bool CoversRecord(const Field* fields, std::uint32_t count, std::size_t size, std::size_t align) {
  std::uint32_t end = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    const Field& f = fields[i];
    if (f.offset != AlignedUp(end, AlignOf(f))) return false;
    if (f.length != nullptr && !IsField(fields, count, f.length, Type::kInt32)) return false;
    end = f.offset + f.count * f.stride;
  }
  return AlignedUp(end, static_cast<std::uint32_t>(align)) == size;
}

}  // namespace layout

// One line of a record's table: the member, named as the page names it.
#define VANTREL_FIELD(Record, member) ::layout::FieldOf<decltype(Record::member)>(#member, offsetof(Record, member))
// An array of which a counter of the same record says how many elements are in use.
#define VANTREL_COUNTED_FIELD(Record, member, counter) \
  ::layout::FieldOf<decltype(Record::member)>(#member, offsetof(Record, member), #counter)
// A member record whose fields the page reads as the holder's own.
#define VANTREL_MERGED_FIELD(Record, member) ::layout::FieldOf<decltype(Record::member)>("", offsetof(Record, member))
// A record's table, after its fields (kRecordFields): checked against the record.
#define VANTREL_RECORD(Type, fields)                                                                        \
  static_assert(::layout::CoversRecord(fields, std::size(fields), sizeof(Type), alignof(Type)),            \
                #Type ": its table and its members differ");                                               \
  template <>                                                                                              \
  constexpr ::layout::Record layout::kRecordOf<Type> = {#Type, sizeof(Type), alignof(Type), fields,       \
                                                          static_cast<std::uint32_t>(std::size(fields))}
