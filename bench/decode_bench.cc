// Throughput of the stream decoder: responses of 1 KB to 64 MB with a Content-Length, chunked
// (16 KB chunks) and until-close body, arriving in 64 KB pieces as from a socket (append a piece,
// try to decode, repeat). Prints MB/s per case, the cost ratio of 64 MB to 8 MB (linear growth:
// about 8) and, on the same bytes, the throughput relative to Node's built-in HTTP parser.
//   decode_bench [runs]
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "HTTPmsg_PT_codec.hh"
#include "testkit/Runtime.hh"

using namespace HTTPmsg_Types;

namespace {

const size_t kPiece = 64 * 1024;
const size_t kChunk = 16 * 1024;

enum Framing { CONTENT_LENGTH, CHUNKED, UNTIL_CLOSE };
const char* const kFramingName[] = {"content-length", "chunked", "until-close"};

std::string make_response(Framing f, size_t body_len) {
  std::string body(body_len, 'x');
  for (size_t i = 0; i < body_len; i++) body[i] = (char)('a' + i % 26);
  std::string wire = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n";
  switch (f) {
    case CONTENT_LENGTH:
      return wire + "Content-Length: " + std::to_string(body_len) + "\r\n\r\n" + body;
    case UNTIL_CLOSE:
      return wire + "Connection: close\r\n\r\n" + body;
    case CHUNKED:
      wire += "Transfer-Encoding: chunked\r\n\r\n";
      for (size_t at = 0; at < body_len; at += kChunk) {
        size_t n = std::min(kChunk, body_len - at);
        char size[32];
        snprintf(size, sizeof size, "%zx\r\n", n);
        wire += size + body.substr(at, n) + "\r\n";
      }
      return wire + "0\r\n\r\n";
  }
  return wire;
}

// One decode of `wire` as it arrives; returns the body length of the one message it gives.
size_t decode_once(const std::string& wire) {
  TTCN_Buffer buf;
  HTTPMessage msg;
  size_t messages = 0, body = 0;
  auto take = [&](bool closed) {
    while (buf.get_read_len() > 0 && HTTPmsg_PortType::f_HTTP_decodeCommon(buf, msg, closed, false, "HTTP", "bench")) {
      messages++;
      body = (size_t)msg.response().body().lengthof();
    }
  };
  for (size_t at = 0; at < wire.size(); at += kPiece) {
    buf.put_s(std::min(kPiece, wire.size() - at), (const unsigned char*)wire.data() + at);
    take(false);
  }
  buf.rewind();
  take(true);
  if (messages != 1) {
    fprintf(stderr, "decoded %zu messages\n", messages);
    exit(1);
  }
  return body;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double seconds_per_decode(const std::string& wire, size_t body_len, int runs) {
  const int reps = (int)std::max<size_t>(1, (4u << 20) / wire.size());  // small inputs: repeat per run
  std::vector<double> times;
  for (int r = 0; r < runs; r++) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < reps; i++)
      if (decode_once(wire) != body_len) exit(1);
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / reps);
  }
  return median(times);
}

// Node's seconds per parse of each file, by file name.
std::map<std::string, double> node_seconds(const std::vector<std::string>& files, int runs) {
  std::map<std::string, double> out;
  std::string cmd = "RUNS=" + std::to_string(runs) + " " HSS_NODE " " HSS_NODE_SCRIPT;
  for (const std::string& f : files) cmd += " " + f;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  char file[4096];
  double s;
  while (fscanf(p, "%4095s %lf", file, &s) == 2) out[file] = s;
  pclose(p);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? atoi(argv[1]) : 7;
  // Every large block fresh from the kernel, at every size: by default glibc recycles blocks of up
  // to 32 MB warm and maps larger ones anew, which would make the 64 MB to 8 MB ratio measure the
  // allocator instead of the decoder.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
  char dir[] = "/tmp/decode-bench-XXXXXX";
  if (!mkdtemp(dir)) return 2;
  testkit::start_runtime(argv[0], "LOG_ALL");  // as an executor whose log takes no debug events

  const size_t sizes[] = {1u << 10, 64u << 10, 1u << 20, 8u << 20, 64u << 20};
  struct Result {
    Framing framing;
    size_t size;
    std::string file;
    double ours;
  };
  std::vector<Result> results;
  std::vector<std::string> files;
  for (Framing f : {CONTENT_LENGTH, CHUNKED, UNTIL_CLOSE}) {
    for (size_t size : sizes) {
      const std::string wire = make_response(f, size);
      const std::string file = std::string(dir) + "/" + kFramingName[f] + "-" + std::to_string(size);
      std::ofstream(file, std::ios::binary) << wire;
      files.push_back(file);
      results.push_back({f, size, file, seconds_per_decode(wire, size, runs)});
    }
  }
  std::map<std::string, double> node = node_seconds(files, runs);

  bool ok = true;
  printf("%-15s %10s %12s %12s %10s\n", "framing", "body", "ours MB/s", "node MB/s", "ours/node");
  for (const Result& r : results) {
    const double mb = (double)r.size / 1e6;
    auto n = node.find(r.file);
    const double node_mbs = n == node.end() ? 0 : mb / n->second;
    const double ratio = node_mbs > 0 ? (mb / r.ours) / node_mbs : 0;
    printf("%-15s %9zuK %12.0f %12.0f %10.2f\n", kFramingName[r.framing], r.size >> 10, mb / r.ours, node_mbs, ratio);
    if (r.size >= (1u << 20) && ratio < 0.5) ok = false;
  }
  for (Framing f : {CONTENT_LENGTH, CHUNKED, UNTIL_CLOSE}) {
    double t8 = 0, t64 = 0;
    for (const Result& r : results) {
      if (r.framing == f && r.size == (8u << 20)) t8 = r.ours;
      if (r.framing == f && r.size == (64u << 20)) t64 = r.ours;
    }
    printf("%-15s cost 64 MB / 8 MB: %.1f\n", kFramingName[f], t64 / t8);
    if (t64 / t8 > 10) ok = false;
  }
  if (node.empty()) {
    printf("node gave no figures\n");
    ok = false;
  }
  printf("targets (64/8 at most 10, at least half of node from 1 MB on): %s\n", ok ? "met" : "MISSED");
  for (const std::string& f : files) unlink(f.c_str());
  return ok ? 0 : 1;
}
