#include "shell/bridge_script.hpp"

#include <fmt/format.h>

namespace tarvane::shell {
namespace {

// {0}: the token as a JSON string. Calls leave through the script message
// handler "tarvane"; replies and channel messages come back through
// __TARVANE_IPC__. A channel message carries its index: one that arrives
// ahead of an earlier one waits for it, and a repeated one is dropped. A
// reply carries the final count of the channels its call named; once that
// many messages are delivered the channel is let go. A reply's value comes as
// JSON text: the page parses a string of megabytes several times faster than
// the same value written out as a script. A long text comes in parts before
// its reply, in order; the call keeps them until the reply joins them.
constexpr std::string_view source = R"js((() => {{
  if (window.location.protocol !== "tarvane:" || window.location.host !== "localhost") return;
  if (window.__TARVANE__) return;
  const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.tarvane;
  if (!handler) return;
  const token = {0};
  const calls = new Map();
  const channels = new Map();
  let nextCall = 1;
  let nextChannel = 1;

  const deliver = (id, channel) => {{
    while (channel.pending.has(channel.next)) {{
      const message = channel.pending.get(channel.next);
      channel.pending.delete(channel.next);
      channel.next += 1;
      try {{ channel.onMessage(message); }} catch (error) {{ console.error(error); }}
    }}
    if (channel.end !== null && channel.next >= channel.end) channels.delete(id);
  }};

  const ipc = Object.freeze({{
    message(id, index, message) {{
      const channel = channels.get(id);
      if (!channel || index < channel.next || channel.pending.has(index)) return;
      channel.pending.set(index, message);
      deliver(id, channel);
    }},
    part(id, text) {{
      const call = calls.get(id);
      if (call) call.parts.push(text);
    }},
    reply(id, success, text, ends) {{
      const call = calls.get(id);
      if (!call) return;
      calls.delete(id);
      let value;
      try {{
        value = JSON.parse(call.parts.length === 0 ? text : call.parts.join("") + text);
      }} catch (error) {{
        success = false;
        value = String(error);
      }}
      for (const [key, count] of Object.entries(ends)) {{
        const channel = channels.get(Number(key));
        if (channel) {{
          channel.end = count;
          deliver(Number(key), channel);
        }}
      }}
      if (success) call.resolve(value); else call.reject(value);
    }},
  }});

  const bridge = Object.freeze({{
    invoke(command, args) {{
      return new Promise((resolve, reject) => {{
        const id = nextCall++;
        calls.set(id, {{ resolve, reject, parts: [] }});
        try {{
          handler.postMessage(JSON.stringify({{ token, id, command: String(command), args: args ?? {{}} }}));
        }} catch (error) {{
          calls.delete(id);
          reject(String(error));
        }}
      }});
    }},
    createChannel(onMessage) {{
      const id = nextChannel++;
      channels.set(id, {{ onMessage, next: 0, pending: new Map(), end: null }});
      return id;
    }},
    dropChannel(id) {{
      channels.delete(id);
    }},
  }});

  Object.defineProperty(window, "__TARVANE_IPC__", {{ value: ipc }});
  Object.defineProperty(window, "__TARVANE__", {{ value: bridge, enumerable: true }});
}})();
)js";

}  // namespace

std::string bridge_script(std::string_view token) {
  return fmt::format(fmt::runtime(source), "\"" + std::string(token) + "\"");
}

}  // namespace tarvane::shell
