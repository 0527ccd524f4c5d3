select [a"b], "c]d", [/*] from [e]]]]] where [f
--]] = ';' order by [g]];h]