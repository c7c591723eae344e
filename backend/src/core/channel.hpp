#pragma once
// Messages from a running command to a channel of the web view that called it.

#include <cstdint>
#include <memory>
#include <string>

namespace tarvane {

// Implemented by the shell for each web view: delivers the messages of one
// channel exactly once and in the order they were sent.
class ChannelSink {
 public:
  virtual ~ChannelSink() = default;
  // Returns false when the message could not be delivered (the page is gone).
  virtual bool send(std::uint64_t channel, std::string json_message) = 0;
};

class Channel {
 public:
  Channel() = default;
  Channel(std::shared_ptr<ChannelSink> sink, std::uint64_t id) : sink_(std::move(sink)), id_(id) {}

  std::uint64_t id() const { return id_; }
  bool send(std::string json_message) const { return sink_ && sink_->send(id_, std::move(json_message)); }

 private:
  std::shared_ptr<ChannelSink> sink_;
  std::uint64_t id_ = 0;
};

}  // namespace tarvane
