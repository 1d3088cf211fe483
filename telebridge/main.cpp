#include <cstdio>

int main()
{
    std::puts("telebridge");
    return 0;
}
