#pragma once
// One download slot of the resource update: fetches one bundle from the resource host, checks
// its MD5 against the list, stores it in the persistent data folder and, on any failure,
// tries the same file again after a pause, without limit. The scheduler polls
// IsCanDownload and ByteDownloaded every frame.
//
//   auto slot = ABDownLoad::Create(remoteVersion.ResURL);
//   CTaskExtension::Run(slot->DownloadAsync(entry, false));
//   ... each frame: if (slot->IsCanDownload()) next file ...
//
// The body goes to "<target>.part" beside its target as it arrives (memory does not grow
// with the bundle; a body of 256 KiB or less stays in memory); its digest is then taken on a
// worker, and the file is put in place (renamed over the target, or written beside it and
// renamed) only when the digest matches and it is flushed, so a kill never leaves a torn file
// under a listed name. A part that a dropped connection or a kill left behind is continued with a Range
// request; the digest of the whole file still decides, and a part that fails it starts over.
// A body longer than the listed size is a transport error. Looking at a part, and hashing,
// flushing and renaming it, run on the player's workers; until the file is in place the slot
// is busy.
// Slots are shared: every attempt holds its slot, so a slot the scheduler lets go lives on
// until its last attempt ends.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/web_request.h"
#include "tasks/c_task.h"
#include "update/ab_res_info.h"

namespace quarle {

class ABDownLoad : public std::enable_shared_from_this<ABDownLoad> {
 public:
  // Pause before the next attempt of a transport error or digest mismatch, and of a storage
  // failure, in seconds of game time.
  static constexpr float kRetryDelay = 2.0f;
  static constexpr float kSaveRetryDelay = 3.0f;

  std::shared_ptr<engine::WebRequest> request;
  bool isDownload = false;
  ABResFile ABFile;
  std::string rootURL;
  std::int32_t downErrorNum = 0;
  std::int32_t saveErrorNum = 0;

  // Slots live in shared pointers (attempts hold their slot).
  static std::shared_ptr<ABDownLoad> Create(std::string rooturl) {
    return std::shared_ptr<ABDownLoad>(new ABDownLoad(std::move(rooturl)));
  }

  std::uint64_t ByteDownloaded() const;
  bool IsCanDownload() const { return isDownload || !request; }
  bool IsDownload() const { return isDownload; }
  // The body received, when it stayed in memory (256 KiB or less); a larger one went to the
  // part file, and this is empty.
  const std::vector<std::uint8_t>& Data() const;

  // One attempt at `file`; on failure it starts the next attempt itself (detached).
  CTask<void> DownloadAsync(ABResFile file, bool isReLoad);

 private:
  explicit ABDownLoad(std::string rooturl) : rootURL(std::move(rooturl)) {}
  static CTask<void> Attempt(std::shared_ptr<ABDownLoad> self, ABResFile file, bool isReLoad);
  // A storage failure: logged and told every time, then the next attempt after a pause.
  static CTask<void> SaveFailed(std::shared_ptr<ABDownLoad> self, const ABResFile& file,
                                const std::string& error);
  // Pauses, then starts the next attempt at the same file.
  static CTask<void> RetryAfter(std::shared_ptr<ABDownLoad> self, const ABResFile& file, float seconds);
};

}  // namespace quarle
