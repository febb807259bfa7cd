#pragma once
// The groups of a record that the host reads but does not model, kept with the record and
// written back in place (AcDbDatabase::HostKeptRecord). The host's form of a record is what
// its dxfOutFields writes; a group the file held beyond it, or held otherwise, is kept as
// the file's text with the place it goes to, and nothing else of the record. As long as the
// host's form is the one it had right after reading, the record is written as it came;
// after a change, the host's groups win and the kept ones go back beside them.
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbSymbolTableRecord.h"
#include "DxfTags.h"
#include "HostDxfItemFiler.h"
#include "HostDxfSubEntities.h"

namespace host::dxf {

using HandleText = std::function<std::string(AcDbObjectId)>;

// An item as DXF text; a reference as handleText gives it.
void writeItem(DxfTagWriter& out, const HostDxfItem& item, const HandleText& handleText);
// Items as DXF text; references as handleText gives them.
void writeItems(DxfTagWriter& out, const std::vector<HostDxfItem>& items, const HandleText& handleText);

// A fingerprint of the host's form of a record, references by handle whether or not their
// object is there yet.
std::uint64_t hostFormFingerprint(const std::vector<HostDxfItem>& items);

// Where the record's own groups [from, to) lie in the text read (tags read from text), from
// the first group code to the last value's line end, to hold until the drawing is read whole.
std::string_view groupsSpan(std::string_view text, const std::vector<DxfTag>& tags, std::size_t from, std::size_t to);

// The host's form of the object (without the groups at their defaults, as the file writer
// writes it) against the record's groups as read (their span of the text, once every record
// is read, so that references find their objects), group by group by value: true, with kept
// filled, when the file held more or otherwise. Kept are those groups only, with the places
// they go to. The filer and tags are the caller's, to serve record after record.
bool keepUnmodelled(const AcDbObject* object, std::string_view fileGroups, HostDxfItemFiler& filer,
                    std::vector<DxfTag>& tags, AcDbDatabase::HostKeptRecord& kept);

// The kept groups of a record from a .cdw an earlier build wrote, whose form was the host's
// of then: a record unchanged when the drawing was written is written and read as it came.
// A viewport (68, its status, was 1 for every viewport that is on, now its place in the
// stacking order) takes the current form's fingerprint, with the file's status of 1 where it
// kept none; a layout whose record ended before its paper or its flags takes them from its
// kept groups. Any other stays as it is. The filer is the caller's, to serve record after record.
void takeEarlierForm(AcDbObject& object, HostDxfItemFiler& filer, AcDbDatabase::HostKeptRecord& kept);

// The record's own groups to write: the host's groups with the kept ones in their places;
// what the file held in place of a host group stands for it while the host's form is
// unchanged.
void writeWithKept(DxfTagWriter& out, const std::vector<HostDxfItem>& fresh, const HandleText& handleText,
                   const AcDbDatabase::HostKeptRecord& kept);

// The records that follow an entity the host writes itself (a 2D polyline's VERTEX and
// SEQEND records) as the file held them, where any holds more or otherwise than the host
// writes: kept with the entity (HostKeptRecord::following), each part a 0 group of its DXF
// name, a 0 group "#" and the fingerprint of the host's form of the part as read (its items
// as partItems gives them), and the record's groups after its handle, its owner the entity
// whatever the file named. records: each part's groups as the file's text, in the order of
// parts; tags: the caller's, to serve entity after entity.
std::string keptParts(AcDbHandle owner, const std::vector<HostDxfSubEntity>& parts,
                      const std::vector<std::string_view>& records, std::vector<DxfTag>& tags);
// The part's items as the writer writes them after its handle: the owner, then its own.
std::vector<HostDxfItem> partItems(AcDbHandle owner, const HostDxfSubEntity& part);
// The kept form of each part to write it with (writeWithKept), from what keptParts made;
// none where the parts are no longer those read (their number or names changed).
std::vector<AcDbDatabase::HostKeptRecord> keptPartsOf(const std::string& following,
                                                      const std::vector<HostDxfSubEntity>& parts);

// A dictionary's kept groups without the entries (3 key, 350 or 360 handle) whose key the
// dictionary holds live (fresh: its host groups): its keys are unique and the live entry wins
// over a null or dangling one the file held under that key (namesRecord: whether a handle
// names a record of the drawing), and, once the host's form changed, over one naming the same
// record under any key. An entry naming another record stays as it came.
std::string keptWithoutLiveKeys(const AcDbDatabase::HostKeptRecord& kept, const std::vector<HostDxfItem>& fresh,
                                const std::function<bool(AcDbHandle)>& namesRecord);

// A block's BLOCK (begin) and ENDBLK (end) records, which the host keeps no object for. The
// host writes them of its own from the block table record; where the file held more or
// otherwise (flags, a description, a layer, extended data, an extension dictionary,
// reactors), the file's record is kept with the block (HostKeptRecord::following) and goes
// back as it came, with the block's handle, owner, name, origin and path as the host holds
// them.
struct BlockEndForm {
  AcDbHandle handle, owner;
  bool paper = false;  // a paper-space layout's block: 67 1 in the host's own form
  std::string name, path;
  AcGePoint3d origin;
};
BlockEndForm blockEndForm(const AcDbBlockTableRecord& block, AcDbHandle handle);
// The record, from its 0 group on: the kept one's groups (its tags after the 0 group), or
// without them the host's own form.
void writeBlockEnd(DxfTagWriter& out, bool begin, const BlockEndForm& form, const std::vector<DxfTag>* kept);
// Whether the record's groups (after its 0 group) are those of the host's own form, value by
// value.
bool isOwnBlockEnd(bool begin, const BlockEndForm& form, const std::vector<DxfTag>& groups);
// The kept begin or end record of a block, from its following text: false when none is kept.
bool keptBlockEnd(const std::string& following, bool begin, std::vector<DxfTag>& groups);

// The handles of the records the host keeps no object for (AcDbDatabase::HostRecordHandles:
// a block's BLOCK and ENDBLK, the records that follow an entity, the heads of tables a drawing
// lacks), listed on first need: only a drawing whose references name one pays for the list.
class KeptRecordHandles {
 public:
  explicit KeptRecordHandles(const AcDbDatabase& db) : m_db(db) {}
  bool has(AcDbHandle handle);

 private:
  const AcDbDatabase& m_db;
  std::set<AcDbHandle> m_handles;
  bool m_listed = false;
};

// Whether the DXF writer writes the header variable from the database's own settings.
bool isHostHeaderVariable(const std::string& name);
// Whether the header variable names a record of a table ($CLAYER, $DIMSTYLE, ...).
bool isHeaderRecordName(std::string_view name);

// Parses DXF text as the writers make it; false at damaged text.
bool tagsOf(std::string_view text, std::vector<DxfTag>& tags);

}  // namespace host::dxf
