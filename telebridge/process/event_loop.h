#pragma once
// The one event loop of the service: runs on the main thread; other threads post work to it.

#include <utility>  // boost 1.74 asio uses std::exchange without it under C++20
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>

namespace telebridge {

using event_loop = boost::asio::io_context;

}  // namespace telebridge
