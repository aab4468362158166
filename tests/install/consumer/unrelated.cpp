// A program of the project that embeds nothing.
int main()
{
    return 0;
}
