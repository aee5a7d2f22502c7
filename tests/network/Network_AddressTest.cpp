#include "network/Network_Address.h"
#include <gtest/gtest.h>
TEST(NetworkAddress, Placeholder) { EXPECT_EQ(Network::Address("127.0.0.1", 3000).GetPort(), 3000); }
