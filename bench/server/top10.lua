-- GET the top 10 of the benchmark's board.
wrk.method = "GET"
wrk.path = "/v1/boards/endless-eng-0/all?limit=10"
