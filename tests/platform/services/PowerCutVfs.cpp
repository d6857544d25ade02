/*
 * Implements SQLite's file system callbacks on byte vectors and simulates a power cut at a chosen
 * operation. Writes and truncations change a file's live bytes at once and are queued as pending;
 * a sync copies live to durable and empties the queue. These three go through Tick, which at the
 * cut builds the disk image and marks the machine dead, after which reads and changes fail. The
 * usual order is Restore, CutAt, work on a database, close it, AfterCut. The object must outlive
 * its connections, since open handles point back to it.
 */
#include "PowerCutVfs.h"

#include <algorithm>
#include <cstring>

namespace hbtest {

namespace {
// The only region size that ShmMap accepts.
constexpr int ShmRegion = 32768;
}

// One file's contents, shared by the map of names and the open handles. Replaying the whole
// pending list over durable gives live, and CutImage depends on that.
struct PowerCutVfs::File {
    struct Pending {
        long long offset;
        std::vector<char> bytes;
        bool truncate;  // a truncation to offset
    };
    std::vector<char> durable;  // what the disk holds for sure
    std::vector<char> live;     // what the program sees
    // Kept in the order issued, so that on replay a later write to the same bytes wins.
    std::vector<Pending> pending;
    // Each region is its own allocation, so pointers already handed out by ShmMap stay valid when
    // the vector grows.
    std::vector<std::unique_ptr<char[]>> shm;
};

// SQLite allocates szOsFile raw bytes for this and sees only a sqlite3_file, so base must stay the
// first member. No constructor or destructor runs by itself: Open builds file and name in place,
// and Close destroys them.
struct PowerCutVfs::Handle {
    sqlite3_file base;
    PowerCutVfs* vfs;
    std::shared_ptr<File> file;
    std::string name;
    bool deleteOnClose;

    static Handle& Of(sqlite3_file* f) { return *reinterpret_cast<Handle*>(f); }

    // Works after the cut too, so a connection can still be shut down. Removing the name does not
    // take the data from other handles, which hold their own reference to the File.
    static int Close(sqlite3_file* f) {
        Handle& h = Of(f);
        if (h.deleteOnClose) h.vfs->_files.erase(h.name);
        h.file.reset();
        // SQLite releases the memory without running destructors, so the two members built by Open
        // are destroyed by hand.
        h.name.~basic_string();
        h.file.~shared_ptr();
        return SQLITE_OK;
    }
    static int Read(sqlite3_file* f, void* out, int n, sqlite3_int64 offset) {
        Handle& h = Of(f);
        if (h.vfs->_dead) return SQLITE_IOERR_READ;
        const std::vector<char>& data = h.file->live;
        // SQLite expects the unread rest of a short read to be zeros. Reading 64 bytes at offset
        // 80 of a 100-byte file copies 20, leaves 44 zeros and returns SHORT_READ.
        std::memset(out, 0, n);
        // Comes before the subtraction below, which would wrap around for an offset past the end.
        if (offset >= static_cast<sqlite3_int64>(data.size())) return SQLITE_IOERR_SHORT_READ;
        auto available = std::min<sqlite3_int64>(n, data.size() - offset);
        std::memcpy(out, data.data() + offset, available);
        return available < n ? SQLITE_IOERR_SHORT_READ : SQLITE_OK;
    }
    static int Write(sqlite3_file* f, const void* in, int n, sqlite3_int64 offset) {
        Handle& h = Of(f);
        // Ticks before touching anything, so the write on which the power fails reaches neither
        // live nor pending.
        if (!h.vfs->Tick()) return SQLITE_IOERR_WRITE;
        std::vector<char>& data = h.file->live;
        // Writing past the end fills the gap with zeros, as CutImage does on replay.
        if (data.size() < static_cast<std::size_t>(offset + n)) data.resize(offset + n);
        std::memcpy(data.data() + offset, in, n);
        const char* bytes = static_cast<const char*>(in);
        // Takes its own copy, as SQLite's buffer is only good for the duration of the call.
        h.file->pending.push_back({offset, std::vector<char>(bytes, bytes + n), false});
        return SQLITE_OK;
    }
    static int Truncate(sqlite3_file* f, sqlite3_int64 size) {
        Handle& h = Of(f);
        if (!h.vfs->Tick()) return SQLITE_IOERR_TRUNCATE;
        h.file->live.resize(size);
        h.file->pending.push_back({size, {}, true});
        return SQLITE_OK;
    }
    static int Sync(sqlite3_file* f, int) {
        Handle& h = Of(f);
        // A sync that meets the cut makes nothing durable: the pending changes stay subject to
        // chance.
        if (!h.vfs->Tick()) return SQLITE_IOERR_FSYNC;
        h.file->durable = h.file->live;
        h.file->pending.clear();
        return SQLITE_OK;
    }
    static int FileSize(sqlite3_file* f, sqlite3_int64* size) {
        Handle& h = Of(f);
        if (h.vfs->_dead) return SQLITE_IOERR_FSTAT;
        *size = static_cast<sqlite3_int64>(h.file->live.size());
        return SQLITE_OK;
    }
    // One connection at a time: locks always succeed.
    static int Lock(sqlite3_file*, int) { return SQLITE_OK; }
    static int Unlock(sqlite3_file*, int) { return SQLITE_OK; }
    static int CheckReservedLock(sqlite3_file*, int* out) {
        *out = 0;
        return SQLITE_OK;
    }
    static int FileControl(sqlite3_file*, int, void*) { return SQLITE_NOTFOUND; }
    static int SectorSize(sqlite3_file*) { return 512; }
    // Nothing promised: no atomic or ordered writes, no power-safe overwrite.
    static int DeviceCharacteristics(sqlite3_file*) { return 0; }
    static int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
        Handle& h = Of(f);
        auto& shm = h.file->shm;
        *out = nullptr;
        if (size != ShmRegion) return SQLITE_IOERR_SHMMAP;
        if (region >= static_cast<int>(shm.size())) {
            // Without extend, a region that does not exist yet is no error: the caller gets OK and
            // a null pointer.
            if (!extend) return SQLITE_OK;
            // Fills in the regions up to the requested one: asking for region 2 when only region 0
            // exists adds two, both zeroed.
            while (static_cast<int>(shm.size()) <= region) {
                shm.push_back(std::make_unique<char[]>(ShmRegion));
                std::memset(shm.back().get(), 0, ShmRegion);
            }
        }
        *out = shm[region].get();
        return SQLITE_OK;
    }
    static int ShmLock(sqlite3_file*, int, int, int) { return SQLITE_OK; }
    static void ShmBarrier(sqlite3_file*) {}
    static int ShmUnmap(sqlite3_file* f, int deleteFlag) {
        // Without the delete flag the regions stay for the next connection to the file.
        if (deleteFlag) Of(f).file->shm.clear();
        return SQLITE_OK;
    }
};

namespace {
// Version 2 of the table includes the shared memory calls but not memory-mapped reads, hence the
// two null entries at the end.
const sqlite3_io_methods Methods = {
    2,
    &PowerCutVfs::Handle::Close,
    &PowerCutVfs::Handle::Read,
    &PowerCutVfs::Handle::Write,
    &PowerCutVfs::Handle::Truncate,
    &PowerCutVfs::Handle::Sync,
    &PowerCutVfs::Handle::FileSize,
    &PowerCutVfs::Handle::Lock,
    &PowerCutVfs::Handle::Unlock,
    &PowerCutVfs::Handle::CheckReservedLock,
    &PowerCutVfs::Handle::FileControl,
    &PowerCutVfs::Handle::SectorSize,
    &PowerCutVfs::Handle::DeviceCharacteristics,
    &PowerCutVfs::Handle::ShmMap,
    &PowerCutVfs::Handle::ShmLock,
    &PowerCutVfs::Handle::ShmBarrier,
    &PowerCutVfs::Handle::ShmUnmap,
    nullptr,
    nullptr,
};

PowerCutVfs& Self(sqlite3_vfs* vfs) {
    return *static_cast<PowerCutVfs*>(vfs->pAppData);
}
}  // namespace

PowerCutVfs::PowerCutVfs() {
    // Looked up before registering, because afterwards the default file system is this one and the
    // calls passed on to _real would come back here.
    _real = sqlite3_vfs_find(nullptr);
    _vfs.iVersion = 2;
    _vfs.szOsFile = sizeof(Handle);
    _vfs.mxPathname = 1024;
    _vfs.zName = "hivebreak-power-cut";
    _vfs.pAppData = this;
    _vfs.xOpen = &Open;
    _vfs.xDelete = &Delete;
    _vfs.xAccess = &Access;
    _vfs.xFullPathname = &FullPathname;
    _vfs.xRandomness = &Randomness;
    _vfs.xSleep = &Sleep;
    _vfs.xCurrentTime = &CurrentTime;
    _vfs.xGetLastError = &GetLastError;
    _vfs.xCurrentTimeInt64 = &CurrentTimeInt64;
    sqlite3_vfs_register(&_vfs, 1);
}

PowerCutVfs::~PowerCutVfs() {
    sqlite3_vfs_unregister(&_vfs);
}

int PowerCutVfs::Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags,
                      int* outFlags) {
    PowerCutVfs& self = Self(vfs);
    auto* h = reinterpret_cast<Handle*>(file);
    // A null method table tells SQLite not to call Close after a failed open, when file and name
    // have not been built.
    h->base.pMethods = nullptr;
    std::string key = name ? name : "temp-" + std::to_string(self._files.size());
    auto it = self._files.find(key);
    if (it == self._files.end()) {
        if (!(flags & SQLITE_OPEN_CREATE)) return SQLITE_CANTOPEN;
        it = self._files.emplace(key, std::make_shared<File>()).first;
    }
    new (&h->file) std::shared_ptr<File>(it->second);
    new (&h->name) std::string(key);
    h->vfs = &self;
    // A file opened without a name is temporary and goes away with its handle.
    h->deleteOnClose = (flags & SQLITE_OPEN_DELETEONCLOSE) != 0 || !name;
    h->base.pMethods = &Methods;
    if (outFlags) *outFlags = flags;
    return SQLITE_OK;
}

// Not counted as an operation and never pending: the file is missing from any disk image taken
// later. Deleting an unknown name succeeds.
int PowerCutVfs::Delete(sqlite3_vfs* vfs, const char* name, int) {
    PowerCutVfs& self = Self(vfs);
    if (self._dead) return SQLITE_IOERR_DELETE;
    self._files.erase(name);
    return SQLITE_OK;
}

int PowerCutVfs::Access(sqlite3_vfs* vfs, const char* name, int, int* out) {
    *out = Self(vfs)._files.count(name) ? 1 : 0;
    return SQLITE_OK;
}

int PowerCutVfs::FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    sqlite3_snprintf(size, out, "%s", name);
    return SQLITE_OK;
}

int PowerCutVfs::Randomness(sqlite3_vfs* vfs, int n, char* out) {
    return Self(vfs)._real->xRandomness(Self(vfs)._real, n, out);
}

// Claims the full time as slept without waiting, which keeps tests fast.
int PowerCutVfs::Sleep(sqlite3_vfs*, int micros) {
    return micros;
}

int PowerCutVfs::CurrentTime(sqlite3_vfs* vfs, double* out) {
    return Self(vfs)._real->xCurrentTime(Self(vfs)._real, out);
}

int PowerCutVfs::CurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
    return Self(vfs)._real->xCurrentTimeInt64(Self(vfs)._real, out);
}

int PowerCutVfs::GetLastError(sqlite3_vfs*, int, char*) {
    return 0;
}

// The count is compared before the caller applies its change. After 10 operations CutAt(1) sets
// the limit to 11, so the next operation takes the image and fails.
bool PowerCutVfs::Tick() {
    if (_dead) return false;
    ++_operations;
    if (_cutAt && _operations >= *_cutAt) {
        _image = CutImage(*_rng);
        _dead = true;
        return false;
    }
    return true;
}

// Each pending change reaches the disk with even odds, independently of the others. With 4 durable
// bytes and pending 4-byte writes at 4 and 8, keeping only the second gives 12 bytes with zeros at
// 4..7. Files are visited in name order, so the same generator state gives the same image.
PowerCutVfs::Image PowerCutVfs::CutImage(std::mt19937& rng) const {
    Image image;
    std::bernoulli_distribution reached(0.5);
    for (const auto& [name, file] : _files) {
        if (name.ends_with("-shm")) continue;  // shared memory is gone with the power
        std::vector<char> disk = file->durable;
        for (const File::Pending& p : file->pending) {
            if (!reached(rng)) continue;
            if (p.truncate) {
                disk.resize(p.offset);
                continue;
            }
            if (disk.size() < p.offset + p.bytes.size()) disk.resize(p.offset + p.bytes.size());
            std::copy(p.bytes.begin(), p.bytes.end(), disk.begin() + p.offset);
        }
        image[name] = std::move(disk);
    }
    return image;
}

// Handles opened earlier keep their old File objects and would write to those unseen, so
// connections should be closed first.
void PowerCutVfs::Restore(const Image& image) {
    _files.clear();
    for (const auto& [name, bytes] : image) {
        auto file = std::make_shared<File>();
        file->durable = file->live = bytes;
        _files[name] = file;
    }
    _operations = 0;
    _cutAt.reset();
    _dead = false;
    _image.reset();
}

PowerCutVfs::Image PowerCutVfs::Synced() const {
    Image image;
    for (const auto& [name, file] : _files)
        if (!name.ends_with("-shm")) image[name] = file->live;
    return image;
}

// Keeps the pointer, so rng must live until the cut has come or Restore has cleared it.
void PowerCutVfs::CutAt(long n, std::mt19937* rng) {
    _cutAt = _operations + n;
    _rng = rng;
}

// Once an image exists it is returned again and rng is left alone, until Restore drops it. Without
// a cut this call makes one, and later I/O fails.
PowerCutVfs::Image PowerCutVfs::AfterCut(std::mt19937& rng) {
    if (!_image) _image = CutImage(rng);
    _dead = true;
    return *_image;
}

}  // namespace hbtest
