// The New world form's fields and answers: made from the parameter table the
// dialog and the lab's flags are made from, each answer checked by it.
#include <gtest/gtest.h>

#include <string>

#include "core/parameters.h"
#include "feed/feed_run.h"
#include "feed/panel_feed.h"
#include "tests/support/driven_world.h"

namespace {

TEST(FeedAnswers, TheFormsFieldsAreTheDialogsQuestionsAndTheSeed) {
  const FeedParameters& fields = FeedFormFields();
  ASSERT_EQ(fields.count, kFormFields);
  int k = 0;
  for (const WorldParameter& row : WorldParameterTable()) {
    const FeedParameter& f = fields.fields[k++];
    // The question without what ends it: "Initial number of bugs: ", "Restart if all die out? ".
    const std::string question = row.question;
    EXPECT_EQ(f.name, question.substr(0, question.size() - 2));
    EXPECT_EQ(f.yesNo, row.yesNo);
    EXPECT_EQ(f.lo, row.lo);
    EXPECT_EQ(f.hi, row.hi);
    EXPECT_EQ(f.accepted, row.yesNo ? "yes or no" : AcceptedText(row));
  }
  const FeedParameter& seed = fields.fields[kFormFields - 1];
  EXPECT_STREQ(seed.name, "Seed");
  EXPECT_EQ(seed.lo, 0);
  EXPECT_EQ(seed.hi, 4294967295);
}

// Each answer beyond its range is refused by name and range, nothing asked;
// the new bugs after a restart are not read, as the dialog does not ask them.
TEST(FeedAnswers, EachAnswerIsCheckedByTheTable) {
  DrivenWorld w(Lively());
  const FeedAnswers inForce = FeedAnswersInForce();
  EXPECT_EQ(inForce.values[0], 20);
  EXPECT_EQ(inForce.values[3], 100);
  EXPECT_EQ(inForce.values[4], 0);
  EXPECT_EQ(inForce.values[6], 3);
  const struct {
    int field;
    std::int64_t value;
    const char* said;  // "" when accepted
  } cases[] = {
      {0, 0, "Initial number of bugs: 0 is not a whole number 1..100"},
      {0, 101, "Initial number of bugs: 101 is not a whole number 1..100"},
      {1, -5, "Replenish standard: -5 is not a whole number 1..100"},
      {2, 50, "Replenish multiplier: 50 is not a whole number 1..49"},
      {3, 0, "Replenish rate (%): 0 is not a whole number 1..100 (per cent)"},
      {4, 2, "Restart if all die out: 2 is not yes or no"},
      {5, 0, "Create how many new creatures: 0 is not a whole number 1..100"},
      {6, -1, "Seed: -1 is not a whole number 0..4294967295"},
      {6, 4294967296, "Seed: 4294967296 is not a whole number 0..4294967295"},
      {6, 4294967295, ""},
      {0, 100, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    FeedAnswers a = inForce;
    a.values[c.field] = c.value;
    std::string said;
    EXPECT_EQ(FeedNewWorldWith(a, said), c.said[0] == '\0');
    EXPECT_EQ(said, c.said);
    EXPECT_EQ(TakeFeedRequests().newWorldWith, c.said[0] == '\0');
  }
  FeedAnswers restart = inForce;
  restart.values[4] = 1;
  restart.values[5] = 0;
  restart.values[1] = 77;
  std::string said;
  ASSERT_TRUE(FeedNewWorldWith(restart, said)) << said;
  const FeedRequests asked = TakeFeedRequests();
  EXPECT_TRUE(asked.answers.restart);
  EXPECT_EQ(asked.answers.standard, 77);
  EXPECT_EQ(asked.answers.newCount, 20) << "unread, the answer in force stays";
  EXPECT_EQ(asked.answers.adapter, kVga);
  EXPECT_EQ(asked.answers.seed, 3u);
}

}  // namespace
