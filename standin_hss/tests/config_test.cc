// The extension's configuration reader: accepted files and the error of each bad line.
#include <gtest/gtest.h>

#include <sstream>

#include "../extension/config.hh"

namespace standin {
namespace {

// Checks parse_config on text held in memory: a file that uses every key, the smallest accepted
// file, and a table of bad ones. kBase supplies the two required addresses, so a test adds just
// the lines it is about. Accepted input is compared field by field, bad input by a piece of its
// error message.
std::optional<Config> parse(const std::string& text, std::string& error) {
  std::istringstream in(text);
  return parse_config(in, error);
}

const char* const kBase = "listen = 127.0.13.1\nmetrics = 127.0.13.1:9090\n";

TEST(StandinConfig, FullFile) {
  std::string error;
  // The comment line and the empty last line must leave no trace, and "double" must match although
  // a comment follows it, since the comment is cut before the value is trimmed.
  auto cfg = parse(std::string("# written by standin-hss\n") + kBase +
                       "ulr_reply = clr\nmetrics_mode = double  # two per exchange\nclose_after_cea = yes\n"
                       "subscriber = 001010000000000 SERVICE_GRANTED\n"
                       "subscriber = 001010000000001 OPERATOR_DETERMINED_BARRING 7\n\n",
                   error);
  ASSERT_TRUE(cfg) << error;
  EXPECT_EQ(cfg->listen_address, "127.0.13.1");
  EXPECT_EQ(cfg->metrics_address, "127.0.13.1");
  EXPECT_EQ(cfg->metrics_port, 9090);
  EXPECT_EQ(cfg->ulr_reply, UlrReply::CLR);
  EXPECT_EQ(cfg->metrics_mode, MetricsMode::DOUBLE);
  EXPECT_TRUE(cfg->close_after_cea);
  ASSERT_EQ(cfg->subscribers.size(), 2u);
  EXPECT_EQ(cfg->subscribers[0].status, SubscriberStatus::SERVICE_GRANTED);
  EXPECT_FALSE(cfg->subscribers[0].odb);
  const Subscriber* barred = cfg->find("001010000000001");
  // Stops the test on a null pointer, before the lines that read through it.
  ASSERT_TRUE(barred);
  EXPECT_EQ(barred->status, SubscriberStatus::OPERATOR_DETERMINED_BARRING);
  // An empty optional is unequal to 7u, so this also checks that the value is there.
  EXPECT_EQ(barred->odb, 7u);
  // These 14 digits begin both stored IMSIs, so a find that matched by prefix would fail here.
  EXPECT_EQ(cfg->find("00101000000000"), nullptr);
}

// The values expected here come from the member initialisers of Config, since kBase sets only the
// addresses.
TEST(StandinConfig, Defaults) {
  std::string error;
  auto cfg = parse(kBase, error);
  ASSERT_TRUE(cfg) << error;
  EXPECT_EQ(cfg->ulr_reply, UlrReply::ULA);
  EXPECT_EQ(cfg->metrics_mode, MetricsMode::NORMAL);
  EXPECT_FALSE(cfg->close_after_cea);
  EXPECT_TRUE(cfg->subscribers.empty());
}

TEST(StandinConfig, BadInput) {
  struct Case {
    std::string text, error;
  };
  const Case cases[] = {
      {"", "both 'listen' and 'metrics' must be given"},
      {"listen = 127.0.13.1\n", "both 'listen' and 'metrics' must be given"},
      {"listen = 127.0.13.256\nmetrics = 127.0.13.1:9090\n", "line 1: bad value for listen: '127.0.13.256'"},
      {"listen = ::1\nmetrics = 127.0.13.1:9090\n", "line 1: bad value for listen"},
      {"listen = 127.0.13.1\nmetrics = 127.0.13.1\n", "line 2: bad value for metrics"},
      {"listen = 127.0.13.1\nmetrics = 127.0.13.1:0\n", "line 2: bad value for metrics"},
      {"listen = 127.0.13.1\nmetrics = 127.0.13.1:65536\n", "line 2: bad value for metrics"},
      {"listen = 127.0.13.1\nmetrics = 127.0.13.1:99999999999999999999\n", "line 2: bad value for metrics"},
      {std::string(kBase) + "ulr_reply = maybe\n", "line 3: bad value for ulr_reply: 'maybe'"},
      {std::string(kBase) + "metrics_mode = NORMAL\n", "line 3: bad value for metrics_mode"},
      {std::string(kBase) + "metrics_mode = utf8\n", "line 3: bad value for metrics_mode: 'utf8'"},
      {std::string(kBase) + "close_after_cea = 1\n", "line 3: bad value for close_after_cea"},
      {std::string(kBase) + "colour = blue\n", "line 3: unknown key 'colour'"},
      {std::string(kBase) + "just words\n", "line 3: expected 'key = value'"},
      {std::string(kBase) + "subscriber = 00101 SERVICE_GRANTED\n", "line 3: IMSI must be 6 to 15 decimal digits"},
      {std::string(kBase) + "subscriber = 0010100000000001 SERVICE_GRANTED\n", "IMSI must be 6 to 15"},
      {std::string(kBase) + "subscriber = 00101000000000x SERVICE_GRANTED\n", "IMSI must be 6 to 15"},
      {std::string(kBase) + "subscriber = 001010000000000 BARRED\n", "unknown Subscriber-Status 'BARRED'"},
      {std::string(kBase) + "subscriber = 001010000000000\n", "unknown Subscriber-Status ''"},
      {std::string(kBase) + "subscriber = 001010000000000 OPERATOR_DETERMINED_BARRING\n",
       "needs an Operator-Determined-Barring value"},
      {std::string(kBase) + "subscriber = 001010000000000 SERVICE_GRANTED 4294967296\n",
       "Operator-Determined-Barring must be a number from 0 to 4294967295"},
      {std::string(kBase) + "subscriber = 001010000000000 SERVICE_GRANTED -1\n", "Operator-Determined-Barring must"},
      {std::string(kBase) + "subscriber = 001010000000000 SERVICE_GRANTED 7 8\n", "unexpected '8'"},
      {std::string(kBase) + "subscriber = 001010000000000 SERVICE_GRANTED\nsubscriber = 001010000000000 "
                            "SERVICE_GRANTED\n",
       "line 4: subscriber 001010000000000 given twice"},
  };
  for (const Case& c : cases) {
    // Fresh for each case, so a message left by the previous one cannot satisfy the search.
    std::string error;
    EXPECT_FALSE(parse(c.text, error)) << c.text;
    // A piece of the message is enough, so a case can leave out the line number or the quoted
    // value.
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " gave: " << error;
  }
}

}  // namespace
}  // namespace standin
