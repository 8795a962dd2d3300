// The Diameter listener's address, and closing a peer's connection on purpose.
#pragma once

#include <string>

#include "fd.hh"

namespace standin {

// Makes the daemon listen on this IPv4 address only (its own ListenOn drops loopback addresses).
int add_listen_endpoint(const std::string& address);

// Shuts the transport of the peer that sent this message down; the daemon then sees it closed.
int close_connection_of(msg* m);

// From now on the first message of a new connection waits while one we closed, or one ended by
// the peer's DPR, is being torn down.
int serialise_reconnections();

// From now on every connection is closed right after its capability exchange succeeded.
int close_after_capability_exchange();

}  // namespace standin
