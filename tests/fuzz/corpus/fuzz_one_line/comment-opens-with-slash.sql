/*/ -- */ ID > 1
-- tail