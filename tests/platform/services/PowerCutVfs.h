#pragma once
// An SQLite file system in memory that loses power on request, as SQLite's own crash tests
// do: every write, truncation and sync is counted; at the chosen one the "machine" stops,
// and the disk is left with what had been synced plus a random part of the writes since the
// last sync of each file. Registered as the default file system while it lives.
#include <sqlite3.h>

#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace hbtest {

class PowerCutVfs {
public:
    using Image = std::map<std::string, std::vector<char>>;  // file name -> bytes on the disk

    PowerCutVfs();
    ~PowerCutVfs();
    PowerCutVfs(const PowerCutVfs&) = delete;
    PowerCutVfs& operator=(const PowerCutVfs&) = delete;

    // Starts over from a disk holding exactly image (power back on, nothing pending).
    void Restore(const Image& image);
    // The disk as it is now, when every write has reached it (a clean shutdown).
    Image Synced() const;

    // The cut comes at operation n from now (1 = the next write, truncation or sync), which
    // then fails, as does all I/O after it; the disk image is taken at that moment, choosing
    // the unsynced writes that made it with rng.
    void CutAt(long n, std::mt19937* rng);
    // The disk as the cut left it; when the cut never came, as a cut now would leave it.
    Image AfterCut(std::mt19937& rng);
    long Operations() const { return _operations; }
    bool Cut() const { return _dead; }

    struct File;
    struct Handle;

private:
    static int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags);
    static int Delete(sqlite3_vfs*, const char* name, int syncDir);
    static int Access(sqlite3_vfs*, const char* name, int flags, int* out);
    static int FullPathname(sqlite3_vfs*, const char* name, int size, char* out);
    static int Randomness(sqlite3_vfs*, int n, char* out);
    static int Sleep(sqlite3_vfs*, int micros);
    static int CurrentTime(sqlite3_vfs*, double* out);
    static int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out);
    static int GetLastError(sqlite3_vfs*, int, char*);

    // Counts one operation; false when the machine is (now) off.
    bool Tick();
    Image CutImage(std::mt19937& rng) const;

    friend struct Handle;
    sqlite3_vfs _vfs{};
    sqlite3_vfs* _real = nullptr;
    std::map<std::string, std::shared_ptr<File>> _files;
    long _operations = 0;
    std::optional<long> _cutAt;
    std::mt19937* _rng = nullptr;
    bool _dead = false;
    std::optional<Image> _image;
};

}  // namespace hbtest
