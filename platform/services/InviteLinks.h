#pragma once
// The phone's short invitation links and its share sheet. A link is described to the link
// builder and asked for in its short form; the builder completes on a thread of its own, so the
// completion only records the outcome.
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace pf {

struct InviteLinkDescription {
  std::string target;  // where the link leads, with its parameters
  std::string linkDomain;
  std::string androidPackage;
  std::string androidFallback;
  int androidMinimumVersion = 0;
  std::string iosBundle;
  std::string iosFallback;
  std::string previewTitle;
  std::string previewDescription;
  std::string previewImage;
};

class InviteLinks {
 public:
  // The short link, or none when it could not be made (or was cancelled).
  using Completion = std::function<void(std::optional<std::string> shortLink)>;
  virtual ~InviteLinks() = default;
  // `done` may run on any thread, once.
  virtual void RequestShortLink(const InviteLinkDescription& link, Completion done) = 0;
  virtual void Share(const std::string& subject, const std::string& text) = 0;
  // The share sheet with one file ("file://" + its path) and no text; where files cannot be
  // shared, the address is shared as text.
  virtual void ShareFile(const std::string& fileUrl) { Share("", fileUrl); }
};

// The desktop's stand-in: a short link made on the spot from the link domain and a digest of
// the target, completed on a thread of its own as a phone's would be; sharing puts the text on
// the clipboard through `copy`.
class DesktopInviteLinks : public InviteLinks {
 public:
  explicit DesktopInviteLinks(std::function<void(const std::string&)> copy) : copy_(std::move(copy)) {}
  ~DesktopInviteLinks() override;
  void RequestShortLink(const InviteLinkDescription& link, Completion done) override;
  void Share(const std::string& subject, const std::string& text) override;
  // The short link the stand-in makes for `link`.
  static std::string ShortLinkFor(const InviteLinkDescription& link);

 private:
  std::function<void(const std::string&)> copy_;
  std::mutex mutex_;
  std::vector<std::function<void()>> joins_;
};

// Records what is asked; a test completes the requests when it likes.
class RecordingInviteLinks : public InviteLinks {
 public:
  struct Shared {
    std::string subject, text;
  };
  void RequestShortLink(const InviteLinkDescription& link, Completion done) override {
    requests.push_back(link);
    pending.push_back(std::move(done));
  }
  void Share(const std::string& subject, const std::string& text) override { shared.push_back({subject, text}); }
  void ShareFile(const std::string& fileUrl) override { sharedFiles.push_back(fileUrl); }
  // Completes the oldest request with that outcome; false when none is waiting.
  bool Complete(std::optional<std::string> shortLink) {
    if (pending.empty()) return false;
    Completion done = std::move(pending.front());
    pending.erase(pending.begin());
    done(std::move(shortLink));
    return true;
  }
  std::vector<InviteLinkDescription> requests;
  std::vector<Completion> pending;
  std::vector<Shared> shared;
  std::vector<std::string> sharedFiles;
};

}  // namespace pf
