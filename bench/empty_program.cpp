// An empty C++ program: what starting any program costs, beside which the program's own
// start-up is measured (startup_bench.cpp).
int main()
{
    return 0;
}
