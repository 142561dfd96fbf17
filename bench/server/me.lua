-- GET "me with my neighbours" as one of the benchmark's signed-up players, in turn.
local tokens = {}
for line in io.lines(os.getenv("KS_TOKENS")) do tokens[#tokens + 1] = line end
local n = 0
request = function()
    n = n + 1
    local token = tokens[(n % #tokens) + 1]
    return wrk.format("GET", "/v1/boards/endless-eng-0/all/me?around=5",
                      { ["Authorization"] = "Bearer " .. token })
end
